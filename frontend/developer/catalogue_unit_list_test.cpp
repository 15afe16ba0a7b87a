/*
 * Loads the shipped test page without a window and checks the list through its labels and the
 * scroller's row counts. Catalogue() has to come before Page(), because the list reads the units
 * when it starts, within the frames that Page() steps. A test that leaves Catalogue() out gets the
 * empty list.
 */
#include "frontend/developer/catalogue_unit_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/testdata/parse_json.h"
#include "engine/content/content_store.h"
#include "engine/core/node.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/recycling_scroller.h"
#include "frontend/testdata/front_end_dialog_fixture.h"
#include "online/army_manager.h"
#include "online/testdata/plain_catalogue_sources.h"

namespace Skarnvald {
namespace {

class CatalogueUnitListTest : public testing_env::FrontEndDialogTest {
 protected:
  // A catalogue of `count` units named "Unit 1" .. "Unit N", costs 1..5.
  void Catalogue(int count) {
    // The cost is 1 + i % 5, so unit 1 costs 2, unit 4 costs 5 and unit 5 is back at 1.
    std::string units;
    for (int i = 1; i <= count; ++i)
      units += (i > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"name":"Unit )" +
               std::to_string(i) +
               R"(","alliance":"order","faction":"halvaren_eternals","classes":["fighter"],"cost":)" +
               std::to_string(1 + i % 5) + "}";
    // The list finds the manager through ArmyManager::Instance() and not through this field; the
    // fixture only keeps it alive until the test ends.
    army = std::make_unique<ArmyManager>();
    testing_env::UsePlainCatalogueSources(*army, false);
    ASSERT_TRUE(
        army->ReadCatalogue(testing::ParseJson(R"({"data":{"synergies":[],"captains":[],"units":[)" + units + "]}}")));
  }
  // The shipped test page in `landscape` on a canvas of its reference size.
  CatalogueUnitList* Page(bool landscape) {
    std::string error;
    auto t = engine::ContentStore::Of(harness.world())
                 .LoadTemplateNow(landscape ? "Pages/Test Landscape" : "Pages/Test Portrait", error);
    EXPECT_TRUE(t) << error;
    if (!t) return nullptr;
    engine::Node* canvas =
        engine::Canvas::CreateRoot("Canvas", landscape ? engine::Vector2{1920, 1080} : engine::Vector2{1080, 1920});
    engine::Node* page = t->Instantiate(canvas);
    // The list fills itself in its Start(), so the page is of no use to a test before these frames
    // have run.
    harness.StepFrames(2);
    return page->FindDeep("Unit List")->GetComponent<CatalogueUnitList>();
  }
  // The row must have a direct label of this name; the callers pass only the names of the row
  // template.
  static std::string Text(engine::Node* row, const char* name) {
    return row->Find(name)->GetComponent<engine::Label>()->text();
  }
  std::unique_ptr<ArmyManager> army;
};

TEST_F(CatalogueUnitListTest, TheTestPageListsTheWholeCatalogueWithTheRowsInViewOnly) {
  Catalogue(300);
  // The second round puts its page on a canvas of its own beside the first one, and both lists
  // read the same catalogue.
  for (bool landscape : {true, false}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    CatalogueUnitList* list = Page(landscape);
    ASSERT_NE(list, nullptr);
    engine::RecyclingScroller* s = list->scroller.Get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(list->countLabel.Get()->text(), "300 units in the catalogue");
    EXPECT_EQ(s->NumberOfCells(), 300);
    // The most rows that may exist at once, at 78 units from one row to the next: a view of 800
    // units gives 800 / 78 = 10 whole rows, plus 2 for rows cut at the top and bottom edges.
    const int fit = static_cast<int>(s->ScrollRectSize() / 78) + 2;
    EXPECT_GT(s->ActiveCellCount(), 3);
    EXPECT_LE(s->ActiveCellCount(), fit);
    engine::Node* first = s->GetCellViewAtDataIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Text(first, "Number"), "1");
    EXPECT_EQ(Text(first, "Name"), "Unit 1");
    // Only the last six characters are compared, so the faction name in front may be in any
    // language. Unit 1 costs 1 + 1 % 5 = 2.
    const std::string detail = Text(first, "Detail");
    EXPECT_EQ(detail.substr(detail.size() - 6), "2 gold") << detail;
    const int created = s->CreatedCellCount();
    // A position far beyond the content has to end at the last row, not in empty space.
    s->SetScrollPosition(1e9f);
    harness.StepFrame();
    engine::Node* last = s->GetCellViewAtDataIndex(299);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Text(last, "Name"), "Unit 300");
    // One more row is allowed than at the top, since at another position the view can cut a row at
    // both edges.
    EXPECT_LE(s->CreatedCellCount(), created + 1);
  }
}

// No catalogue is made here, so the list takes its path without units: the message in the count
// label and no rows.
TEST_F(CatalogueUnitListTest, AnEmptyCatalogueSaysSo) {
  CatalogueUnitList* list = Page(true);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->countLabel.Get()->text(), "The catalogue holds no units");
  EXPECT_EQ(list->scroller.Get()->ActiveCellCount(), 0);
}

}  // namespace
}  // namespace Skarnvald
