/*
 * Checks the element pool on the template the game ships. SetUp registers the component types,
 * loads and instantiates "UI/GUI Pool", and makes a plain node that plays the part of an element's
 * user. The tests then ask for elements, hand them back and look at the type's stack, the
 * element's parent and its active flag. Pool and user are made anew for each test, so a stack
 * starts empty and its size can be compared with exact numbers.
 */
#include "app/pages/gui_pool_manager.h"

#include <gtest/gtest.h>

#include "app/startup/app_components.h"
#include "battle_ui/battle_ui_types.h"
#include "engine/content/content_store.h"
#include "engine/testing/headless_harness.h"
#include "engine/testing/log_capture.h"

namespace Skarnvald {
namespace {

using Type = UIPoolObjectsConfig::UIPoolObjectType;

// The pool as the game's content builds it.
class GUIPoolManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both registrations come before the load, because the template's components are built from
    // registered types.
    RegisterAppComponentTypes();
    // The shipped UI manager content names the battle interface's pooled widgets.
    RegisterBattleUIComponentTypes();
    auto& store = engine::ContentStore::Of(harness_.world());
    ASSERT_TRUE(store.OpenDefault());
    std::string error;
    auto t = store.LoadTemplateNow("UI/GUI Pool", error);
    ASSERT_TRUE(t) << error;
    poolNode_ = t->Instantiate();
    ASSERT_NE(poolNode_, nullptr);
    pool_ = poolNode_->GetComponent<GUIPoolManager>();
    ASSERT_NE(pool_, nullptr);
    ASSERT_NE(pool_->config, nullptr);
    user_ = engine::Node::Create("User");
  }

  engine::HeadlessHarness harness_;
  engine::Node* poolNode_ = nullptr;
  GUIPoolManager* pool_ = nullptr;
  engine::Node* user_ = nullptr;
};

TEST_F(GUIPoolManagerTest, TheFirstRequestMakesAnElementAndAReturnedOneIsReused) {
  EXPECT_EQ(GUIPoolManager::Active(), pool_);
  auto* first = pool_->GetAndParentObject<PoolableUIObject>(Type::ACHIEVEMENT, user_, 0.8f);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->PoolObjectType, Type::ACHIEVEMENT);
  engine::Node* node = first->node();
  EXPECT_EQ(node->name(), "Achievement");
  EXPECT_EQ(node->parent(), user_);
  EXPECT_EQ(node->localPosition(), engine::Vector3::zero());
  EXPECT_EQ(node->localScale(), engine::Vector3(0.8f, 0.8f, 1));
  EXPECT_TRUE(node->activeInHierarchy());

  // The element's own way back; the checks below show that it ends in the same stack as
  // ReturnObjectToPool.
  first->ReturnToPool();
  EXPECT_FALSE(node->activeSelf());
  EXPECT_EQ(node->parent(), poolNode_->Find("Pool Holder"));
  EXPECT_EQ(pool_->GetPool(Type::ACHIEVEMENT).size(), 1u);

  auto* again = pool_->GetAndParentObject<PoolableUIObject>(Type::ACHIEVEMENT, user_, 1.0f);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(pool_->GetPool(Type::ACHIEVEMENT).empty());
  // Another type has a pool of its own.
  auto* synergy = pool_->GetObjectFromPool(Type::SYNERGY_INDICATOR_3);
  ASSERT_NE(synergy, nullptr);
  EXPECT_NE(synergy, first);
  EXPECT_EQ(synergy->PoolObjectType, Type::SYNERGY_INDICATOR_3);
}

TEST_F(GUIPoolManagerTest, AnElementReturnedTwiceIsStackedOnce) {
  auto* obj = pool_->GetAndParentObject(Type::SYNERGY, user_);
  ASSERT_NE(obj, nullptr);
  engine::LogCapture log;
  pool_->ReturnObjectToPool(obj);
  pool_->ReturnObjectToPool(obj);
  EXPECT_EQ(pool_->GetPool(Type::SYNERGY).size(), 1u);
  EXPECT_TRUE(log.Contains("returned twice"));
  EXPECT_EQ(pool_->GetObjectFromPool(Type::SYNERGY), obj);
  // The pop above took the only entry, so this request has to make a new element. Had the double
  // return stacked two entries, two users would now share one element.
  EXPECT_NE(pool_->GetObjectFromPool(Type::SYNERGY), obj);
}

TEST_F(GUIPoolManagerTest, IdleElementsDestroyedByOthersAreSkipped) {
  auto* obj = pool_->GetAndParentObject(Type::FOCUS_EFFECT, user_);
  pool_->ReturnObjectToPool(obj);
  engine::Destroy(obj->node());
  // The step lets the destruction finish. The stack holds weak references, so its entry outlives
  // the element and the next request has to pass over it.
  harness_.StepFrame();
  auto* fresh = pool_->GetObjectFromPool(Type::FOCUS_EFFECT);
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->IsDestroying());
}

TEST_F(GUIPoolManagerTest, ElementsReturnedWhileThePoolIsDestroyedStayWhereTheyAre) {
  auto* obj = pool_->GetAndParentObject(Type::SYNERGY, user_);
  // Sets by hand the flag that OnDestroy sets, so the pool and the element are still there to be
  // examined.
  pool_->isBeingDestroyed = true;
  pool_->ReturnObjectToPool(obj);
  EXPECT_TRUE(pool_->GetPool(Type::SYNERGY).empty());
  EXPECT_EQ(obj->node()->parent(), user_);
  EXPECT_TRUE(obj->node()->activeSelf());
}

TEST_F(GUIPoolManagerTest, ATemplateWithoutTheElementComponentIsRefused) {
  auto& store = engine::ContentStore::Of(harness_.world());
  std::string error;
  // Points the focus effect at a template that loads but carries no pool element, so the refusal
  // comes from the component check and not from a failed load.
  pool_->config->focusEffect = engine::TemplateRef(store.LoadTemplateNow("Managers/Asset Manager", error));
  engine::LogCapture log;
  EXPECT_EQ(pool_->GetObjectFromPool(Type::FOCUS_EFFECT), nullptr);
  EXPECT_TRUE(log.Contains("has no PoolableUIObject"));
  // A value the config has no template for: the config answers null, and the pool passes that on
  // as null.
  EXPECT_EQ(pool_->config->GetObjectFromType(Type(9)), nullptr);
  EXPECT_EQ(pool_->GetObjectFromPool(Type(9)), nullptr);
}

}  // namespace
}  // namespace Skarnvald
