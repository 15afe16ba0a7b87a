// The test server's network side (Beast; the only Beast file of the test server).
#include "tools/test_server/test_server.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>  // before Asio: Boost 1.74 with g++ 12 in C++20 needs std::exchange declared

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <unistd.h>

#include "engine/net/net_settings.h"
#include "tools/test_server/test_ca.h"

namespace test_server {
namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

// Shared by the HTTP parser and the WebSocket stream: 64 * 1024 * 1024 = 67,108,864 bytes. A
// larger body or message fails the read, and the session ends as on any other read error.
constexpr std::size_t kBodyLimit = 64u * 1024u * 1024u;

// Common face of WsSession<true> and WsSession<false>, so that one map in Impl can hold plain and
// TLS sessions. The shared_from_this base sits here, which is why the sessions cast the pointer
// back to their own type.
class WsSessionBase : public std::enable_shared_from_this<WsSessionBase> {
 public:
  virtual ~WsSessionBase() = default;
  // Called on the server thread, since session state has no lock of its own. Other threads get
  // here through a post to the io_context.
  virtual void Enqueue(WsAction action) = 0;
};

// The key is loaded only if the chain was accepted, so `ec` keeps the first failure. `error` may
// be null.
bool UseContext(ssl::context& ctx, const KeyAndCert& kc, std::string* error) {
  beast::error_code ec;
  ctx.use_certificate_chain(net::buffer(kc.cert_pem), ec);
  if (!ec) ctx.use_private_key(net::buffer(kc.key_pem), ssl::context::pem, ec);
  if (ec && error) *error = "TLS setup failed: " + ec.message();
  return !ec;
}

}  // namespace

class TestServer::Impl {
 public:
  // Held by pointer so that Stop can destroy it, and the handlers waiting in it, while the rest of
  // Impl still exists. Null afterwards, which Start and the WsSend family test for.
  std::unique_ptr<net::io_context> io = std::make_unique<net::io_context>(1);
  std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
  std::thread thread;
  // The three contexts differ in the certificate they present. TLS streams refer to their context,
  // so a context has to outlive the sessions made with it.
  ssl::context tls{ssl::context::tls_server};
  ssl::context tls_untrusted{ssl::context::tls_server};
  ssl::context tls_wrong_host{ssl::context::tls_server};
  // Pointers, because a pending accept holds a reference to its acceptor: the object must stay put
  // when the vector grows.
  std::vector<std::unique_ptr<tcp::acceptor>> acceptors;
  // Indexed by the numeric value of Endpoint; 0 until Start has bound the port.
  std::uint16_t ports[4] = {0, 0, 0, 0};
  std::string host;
  std::string dir;
  std::string ca_file;
  Transcript transcript;

  mutable std::mutex mutex;  // records, log, connections
  mutable std::condition_variable changed;
  std::vector<HttpExchange> http_records;
  std::vector<WsEvent> ws_records;
  std::ofstream log;
  // Weak, so an entry does not keep a session alive: the handlers of its pending operations do
  // that.
  std::map<int, std::weak_ptr<WsSessionBase>> connections;
  int next_connection = 0;

  // The log line and the vector entry are written under one lock, so both keep the same order even
  // with several writers. std::endl flushes, which lets a reader follow the log while the server
  // runs.
  void Record(HttpExchange e) {
    std::lock_guard<std::mutex> lock(mutex);
    if (log.is_open()) log << ToJsonLine(e) << std::endl;
    http_records.push_back(std::move(e));
    changed.notify_all();
  }

  void Record(WsEvent e) {
    std::lock_guard<std::mutex> lock(mutex);
    if (log.is_open()) log << ToJsonLine(e) << std::endl;
    ws_records.push_back(std::move(e));
    changed.notify_all();
  }

  // The first id is 1, because 0 stands for all connections in WsSend, WsClose, WsDrop and
  // WsMessages.
  int Register(const std::shared_ptr<WsSessionBase>& s) {
    std::lock_guard<std::mutex> lock(mutex);
    int id = ++next_connection;
    connections[id] = s;
    return id;
  }

  void Unregister(int id) {
    std::lock_guard<std::mutex> lock(mutex);
    connections.erase(id);
  }

  // Runs on the server thread.
  void ForConnections(int id, const WsAction& action) {
    // Strong pointers are gathered under the lock and used after it is released. Session code
    // therefore runs without the mutex, which is not recursive and which Record and Unregister
    // take themselves, and no target can vanish during its call.
    std::vector<std::shared_ptr<WsSessionBase>> targets;
    {
      std::lock_guard<std::mutex> lock(mutex);
      for (auto& [cid, weak] : connections)
        if (id == 0 || cid == id)
          if (auto s = weak.lock()) targets.push_back(s);
    }
    for (auto& s : targets) s->Enqueue(action);
  }

  void Accept(tcp::acceptor& acceptor, Endpoint kind);
};

namespace {

template <bool Secure>
using StreamOf = std::conditional_t<Secure, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

template <bool Secure>
class WsSession final : public WsSessionBase {
 public:
  // timer_ takes its executor from ws_, so ws_ has to stay declared before timer_: members are
  // initialised in declaration order, not in the order of this list.
  WsSession(TestServer::Impl& server, StreamOf<Secure>&& stream, http::request<http::string_body> req)
      : server_(server), ws_(std::move(stream)), timer_(ws_.get_executor()), req_(std::move(req)) {}

  void Run() {
    target_ = std::string(req_.target());
    // The WebSocket stream brings its own timeouts. A deadline left on the TCP stream below it
    // would cut the session independently of them.
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(kBodyLimit);
    // Captured by the handler, this pointer keeps the session alive until the operation completes.
    // The other asynchronous calls here follow the same pattern; when no handler holds the session
    // any more, it is destroyed.
    auto self = std::static_pointer_cast<WsSession>(shared_from_this());
    ws_.async_accept(req_, [self](beast::error_code ec) { self->OnAccept(ec); });
  }

  // Actions run one at a time. While busy_ is set the action just waits in ops_, and the
  // completion of the running one fetches it through Next. After End it is discarded.
  void Enqueue(WsAction action) override {
    if (ended_) return;
    ops_.push_back(std::move(action));
    if (!busy_) Next();
  }

 private:
  const char* Scheme() const { return Secure ? "wss" : "ws"; }

  WsEvent Event(WsEvent::Kind kind) const {
    WsEvent e;
    e.kind = kind;
    e.connection = id_;
    e.scheme = Scheme();
    e.path = target_;
    return e;
  }

  // A failed handshake leaves no trace: no id, no Open event, and the session dies with this
  // handler. Otherwise the id must exist before the event is built, and Open is recorded before
  // the opening actions start and before the first message can be read.
  void OnAccept(beast::error_code ec) {
    if (ec) return;
    id_ = server_.Register(shared_from_this());
    server_.Record(Event(WsEvent::Kind::Open));
    for (auto& a : server_.transcript.OnWsOpen(target_, id_)) Enqueue(std::move(a));
    DoRead();
  }

  // One read is outstanding at a time, and its handler starts the next. The read also does the
  // work of answering pings and noticing a close frame, so a session without a pending read stops
  // reacting to its peer.
  void DoRead() {
    if (silent_) return;  // a peer that hangs: pings go unanswered
    auto self = std::static_pointer_cast<WsSession>(shared_from_this());
    ws_.async_read(buffer_, [self](beast::error_code ec, std::size_t) {
      if (ec && self->silent_) return;  // the read cancelled by silence: the session stays open
      if (ec) return self->End(ec);
      WsEvent e = self->Event(WsEvent::Kind::Message);
      e.text = beast::buffers_to_string(self->buffer_.data());
      // async_read appends to the buffer. Without this, the next message would begin with the text
      // of the one before.
      self->buffer_.consume(self->buffer_.size());
      std::string text = e.text;
      // Recorded before the reply is chosen, so a client that has seen the reply can count on the
      // message being in the records. `text` was copied first because the event is moved away
      // here.
      self->server_.Record(std::move(e));
      for (auto& a : self->server_.transcript.OnWsMessage(self->target_, text, self->id_)) self->Enqueue(std::move(a));
      self->DoRead();
    });
  }

  // Reached from a failed read, which makes the read the one place where the end of a connection
  // is noticed. A Drop closes the socket, the pending read fails, and this records the Close
  // event.
  void End(beast::error_code ec) {
    if (ended_) return;
    ended_ = true;
    WsEvent e = Event(WsEvent::Kind::Close);
    if (ec == websocket::error::closed) {
      // 1005 stands for a close frame without a code, and 1006 below for an end without a close
      // frame; neither travels on the wire. A peer closing with 1000 and "bye" is recorded as
      // 1000, "bye"; a cut connection as 1006 with the error's text.
      e.code = ws_.reason().code == websocket::close_code::none ? 1005 : ws_.reason().code;
      e.reason = std::string(ws_.reason().reason.data(), ws_.reason().reason.size());
    } else {
      e.code = 1006;
      e.reason = ec.message();
    }
    server_.Record(std::move(e));
    server_.Unregister(id_);
    server_.transcript.OnWsClose(id_);
    // Waiting timers hold the session through their handlers. Cancelling them releases it now
    // instead of when the longest delay runs out.
    timer_.cancel();
    // Walks a copy, because the timers' handlers erase their entries from apartTimers_.
    for (const auto& t : std::vector(apartTimers_)) t->cancel();
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
  }

  // Starts the next queued action, or clears busy_ when there is none, so that the following
  // Enqueue starts the queue again. An action's delay counts from the moment it reaches the front:
  // delays of 100 and 50 ms give sends at about 100 and 150 ms.
  void Next() {
    if (ops_.empty() || ended_) {
      busy_ = false;
      return;
    }
    busy_ = true;
    WsAction a = std::move(ops_.front());
    ops_.pop_front();
    if (a.delay_ms > 0) {
      auto self = std::static_pointer_cast<WsSession>(shared_from_this());
      timer_.expires_after(std::chrono::milliseconds(a.delay_ms));
      // The handler owns a copy of the action, since the local one is gone when the timer fires.
      // An error here means the wait was cancelled, and the action is dropped.
      timer_.async_wait([self, a](beast::error_code ec) {
        if (ec) {
          self->busy_ = false;
          return;
        }
        self->Exec(a);
      });
    } else {
      Exec(a);
    }
  }

  void Exec(const WsAction& a) {
    if (ended_) return;
    auto self = std::static_pointer_cast<WsSession>(shared_from_this());
    switch (a.kind) {
      case WsAction::Kind::Send:
        // async_write does not copy the bytes, so they must live until its handler runs. One
        // member is enough because busy_ keeps a second queued write from starting meanwhile.
        writing_ = a.text;
        // The text or binary mode sticks to the stream, so it is set anew for this message.
        ws_.binary(a.binary);
        ws_.async_write(net::buffer(writing_), [self](beast::error_code ec, std::size_t) {
          if (ec) {
            self->busy_ = false;
            return;
          }
          self->Next();
        });
        return;
      // The completion clears busy_ without calling Next, so actions queued behind a Close are not
      // started by it. The peer's answering close frame reaches the pending read, which leads to
      // End.
      case WsAction::Kind::Close:
        ws_.async_close(websocket::close_reason(static_cast<websocket::close_code>(a.code), a.reason),
                        [self](beast::error_code) { self->busy_ = false; });
        return;
      case WsAction::Kind::Drop: {
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        busy_ = false;
        return;
      }
      // The wait itself took place in Next before Exec was called.
      case WsAction::Kind::Delay: Next(); return;
      // Starts a second timeline and goes straight on with the queue, so its delays do not hold up
      // the actions behind it.
      case WsAction::Kind::Apart:
        RunApart(std::make_shared<std::deque<WsAction>>(a.apart.begin(), a.apart.end()));
        Next();
        return;
      // `next` is called when its turn comes, not when the action was queued, so the actions it
      // returns can depend on the state at that moment. They then run as a timeline of their own.
      case WsAction::Kind::Continue:
        if (a.next) {
          std::vector<WsAction> more = a.next();
          RunApart(std::make_shared<std::deque<WsAction>>(std::make_move_iterator(more.begin()),
                                                          std::make_move_iterator(more.end())));
        }
        Next();
        return;
      case WsAction::Kind::Silent:
        // Set before the cancel, since the read's handler uses this flag to tell the wanted
        // silence from a lost connection.
        silent_ = true;
        // A read still pending would go on answering pings: cancel it.
        {
          beast::error_code ignored;
          beast::get_lowest_layer(ws_).socket().cancel(ignored);
        }
        // Nothing is pending any more: a wait that never ends keeps the session open.
        timer_.expires_at(net::steady_timer::time_point::max());
        timer_.async_wait([self](beast::error_code) {});
        // Writing still works after silence, so a later Enqueue is carried out. Next is not called
        // here: actions already queued wait for that Enqueue.
        busy_ = false;
        return;
    }
  }

  // Each action of the timeline joins the session's queue when its wait is over.
  void RunApart(std::shared_ptr<std::deque<WsAction>> rest) {
    // Delays count from the previous entry: 100, 50 and 0 ms put the actions in the queue at about
    // 100, 150 and 150 ms. There they still wait for whatever the session is busy with. A negative
    // delay counts as 0.
    if (ended_ || rest->empty()) return;
    auto timer = std::make_shared<net::steady_timer>(ws_.get_executor());
    // Listed so that End can cancel it. The handler holds its own reference, so erasing the entry
    // does not destroy the timer under it.
    apartTimers_.push_back(timer);
    timer->expires_after(std::chrono::milliseconds(std::max(0, rest->front().delay_ms)));
    auto self = std::static_pointer_cast<WsSession>(shared_from_this());
    timer->async_wait([self, rest, timer](beast::error_code ec) {
      std::erase(self->apartTimers_, timer);
      if (ec || self->ended_) return;
      WsAction due = std::move(rest->front());
      rest->pop_front();
      // The delay has been served by this timer; left in place, Next would wait for it a second
      // time.
      due.delay_ms = 0;
      self->Enqueue(std::move(due));
      self->RunApart(rest);
    });
  }

  TestServer::Impl& server_;
  websocket::stream<StreamOf<Secure>> ws_;
  net::steady_timer timer_;
  std::vector<std::shared_ptr<net::steady_timer>> apartTimers_;
  http::request<http::string_body> req_;
  beast::flat_buffer buffer_;
  std::string target_;
  std::deque<WsAction> ops_;
  std::string writing_;
  // 0 until the handshake has succeeded and Register has given out a number.
  int id_ = 0;
  bool busy_ = false;
  bool ended_ = false;
  bool silent_ = false;
};

// One TCP connection. DoRead, OnRequest and Respond form a loop that lasts as long as the
// connection is kept alive. An upgrade request leaves the loop: the stream moves to a WsSession
// and this object goes away.
template <bool Secure>
class HttpSession final : public std::enable_shared_from_this<HttpSession<Secure>> {
 public:
  HttpSession(TestServer::Impl& server, tcp::socket&& socket, ssl::context* ctx)
      : server_(server), stream_(MakeStream(std::move(socket), ctx)), timer_(stream_.get_executor()) {}

  void Run() {
    auto self = this->shared_from_this();
    if constexpr (Secure) {
      // A client that connects and then says nothing would otherwise hold the session open during
      // the handshake. DoRead lifts the limit, so an idle kept-alive connection is not cut.
      beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(10));
      stream_.async_handshake(ssl::stream_base::server, [self](beast::error_code ec) {
        if (ec) return self->CloseSocket();
        self->DoRead();
      });
    } else {
      DoRead();
    }
  }

 private:
  // Static, because it runs in the initialiser list before the members exist. `ctx` is
  // dereferenced for Secure alone; the plain endpoint passes null.
  static StreamOf<Secure> MakeStream(tcp::socket&& socket, ssl::context* ctx) {
    if constexpr (Secure) {
      return StreamOf<Secure>(std::move(socket), *ctx);
    } else {
      (void)ctx;
      return StreamOf<Secure>(std::move(socket));
    }
  }

  void DoRead() {
    // A parser handles one message, so each request gets a new one, and the body limit has to be
    // set on it again. buffer_ is kept, because it may already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(kBodyLimit);
    beast::get_lowest_layer(stream_).expires_never();
    auto self = this->shared_from_this();
    http::async_read(stream_, buffer_, *parser_, [self](beast::error_code ec, std::size_t) {
      // Also the ordinary end: a client closing a kept-alive connection shows up here as an error.
      if (ec) return self->CloseSocket();
      self->OnRequest(self->parser_->release());
    });
  }

  void OnRequest(http::request<http::string_body> req) {
    if (websocket::is_upgrade(req)) {
      std::string_view upgradeTarget(req.target().data(), req.target().size());
      if (!server_.transcript.RefuseWsUpgrade(upgradeTarget)) {
        // The stream and the request move away, so nothing here may touch stream_ afterwards. With
        // no operation left pending, this session is destroyed when the handler returns.
        std::make_shared<WsSession<Secure>>(server_, std::move(stream_), std::move(req))->Run();
        return;
      }
      // Refused on cue: recorded as an HTTP exchange answered 503.
      HttpExchange refused;
      refused.scheme = Secure ? "https" : "http";
      refused.method = std::string(req.method_string());
      refused.path = PercentDecode(upgradeTarget.substr(0, upgradeTarget.find('?')), false);
      refused.status = 503;
      server_.Record(std::move(refused));
      keep_alive_ = false;
      HttpAnswer answer;
      answer.status = 503;
      answer.body = R"({"error":"refused"})";
      Respond(answer);
      return;
    }
    HttpExchange e;
    e.scheme = Secure ? "https" : "http";
    e.method = std::string(req.method_string());
    std::string_view target(req.target().data(), req.target().size());
    auto q = target.find('?');
    // Split at '?' before decoding, so an encoded question mark stays in the path: "/a%3Fb?x=1"
    // gives path "/a?b" and query "x=1". `false` keeps '+' as it is, since it means a space in
    // form data and not in paths.
    e.path = PercentDecode(target.substr(0, q), false);
    if (q != std::string_view::npos) {
      e.query = std::string(target.substr(q + 1));
      e.query_fields = ParseUrlEncoded(e.query);
    }
    for (const auto& f : req) e.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
    e.body = req.body();
    // A prefix test, so a value with parameters such as "; charset=utf-8" counts too. The header's
    // name is matched without regard to case.
    if (e.Header("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) e.form = ParseUrlEncoded(e.body);
    HttpAnswer answer = server_.transcript.AnswerHttp(e);
    // A dropped request is recorded with status 0. Recording comes before the delay and the reply,
    // so a test can see a request that is still waiting for its answer.
    e.status = answer.drop ? 0 : answer.status;
    server_.Record(std::move(e));
    keep_alive_ = req.keep_alive();
    if (answer.delay_ms > 0) {
      auto self = this->shared_from_this();
      timer_.expires_after(std::chrono::milliseconds(answer.delay_ms));
      timer_.async_wait([self, answer](beast::error_code ec) {
        if (ec) return self->CloseSocket();
        self->Respond(answer);
      });
    } else {
      Respond(answer);
    }
  }

  void Respond(const HttpAnswer& answer) {
    if (answer.drop) return CloseSocket();
    // Starts from an empty response, or headers set for the previous request on this connection
    // would go out again. It is a member because async_write refers to it until its handler runs.
    res_ = {};
    res_.version(11);
    res_.result(static_cast<unsigned>(answer.status));
    res_.set(http::field::server, "skv-test-server");
    res_.set(http::field::content_type, answer.content_type);
    // set() replaces a field of the same name, so a scripted header overrides the two defaults
    // above.
    for (const auto& [k, v] : answer.headers) res_.set(k, v);
    res_.body() = answer.body;
    res_.keep_alive(keep_alive_);
    // Derives Content-Length from the body, so it must follow the assignment of the body.
    res_.prepare_payload();
    auto self = this->shared_from_this();
    http::async_write(stream_, res_, [self](beast::error_code ec, std::size_t) {
      if (ec || !self->keep_alive_) return self->CloseSocket();
      self->DoRead();
    });
  }

  // Closes at TCP level on TLS connections as well, without a TLS shutdown. Errors are ignored
  // because the peer may be gone already.
  void CloseSocket() {
    beast::error_code ignored;
    beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(stream_).socket().close(ignored);
  }

  TestServer::Impl& server_;
  StreamOf<Secure> stream_;
  net::steady_timer timer_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> res_;
  bool keep_alive_ = false;
};

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

void TestServer::Impl::Accept(tcp::acceptor& acceptor, Endpoint kind) {
  acceptor.async_accept([this, &acceptor, kind](beast::error_code ec, tcp::socket socket) {
    // Ends the chain of accepts once the acceptor is closed. Any other error falls through to the
    // Accept at the bottom, so one failed connection does not close the port.
    if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
    if (!ec) {
      // Replies go out as they are written: with Nagle on, a reply written after the TLS
      // session tickets waits for the client's delayed ack (40 ms on Linux).
      beast::error_code nodelay;
      socket.set_option(tcp::no_delay(true), nodelay);
      switch (kind) {
        case Endpoint::Plain: std::make_shared<HttpSession<false>>(*this, std::move(socket), nullptr)->Run(); break;
        case Endpoint::Tls: std::make_shared<HttpSession<true>>(*this, std::move(socket), &tls)->Run(); break;
        case Endpoint::TlsUntrusted:
          std::make_shared<HttpSession<true>>(*this, std::move(socket), &tls_untrusted)->Run();
          break;
        case Endpoint::TlsWrongHost:
          std::make_shared<HttpSession<true>>(*this, std::move(socket), &tls_wrong_host)->Run();
          break;
      }
    }
    Accept(acceptor, kind);
  });
}

TestServer::TestServer() : impl_(std::make_unique<Impl>()) {}

TestServer::~TestServer() { Stop(); }

bool TestServer::Start(const Options& options, std::string* error) {
  Impl& s = *impl_;
  // A joinable thread means the server is running, a null io that it was stopped. Both are turned
  // away, so an object that was stopped cannot be started again.
  if (s.thread.joinable() || !s.io) {
    if (error) *error = "already started";
    return false;
  }
  std::string e;
  // If both are given, the file replaces the text.
  std::string script = options.transcript_json;
  if (!options.transcript_file.empty()) {
    std::ifstream in(options.transcript_file, std::ios::binary);
    if (!in) {
      if (error) *error = "transcript: cannot read " + options.transcript_file;
      return false;
    }
    script.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  TestCertificates certs;
  if (!MakeTestCertificates(&certs, &e) || !UseContext(s.tls, certs.server, &e) ||
      !UseContext(s.tls_untrusted, certs.untrusted, &e) || !UseContext(s.tls_wrong_host, certs.wrong_host, &e)) {
    if (error) *error = e;
    return false;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/skv_test_server.XXXXXX";
  // mkdtemp overwrites the six X's in place with the name it chose, so `pattern` holds the real
  // folder afterwards.
  if (!mkdtemp(pattern.data())) {
    if (error) *error = "cannot make a temporary folder";
    return false;
  }
  s.dir = pattern;
  s.ca_file = s.dir + "/test_ca.pem";
  if (!WriteFile(s.ca_file, certs.ca_pem)) {
    if (error) *error = "cannot write the CA file";
    return false;
  }
  if (!options.log_path.empty()) {
    s.log.open(options.log_path, std::ios::app);
    if (!s.log) {
      if (error) *error = "cannot open the log " + options.log_path;
      return false;
    }
  }

  s.host = options.host;
  beast::error_code ec;
  auto address = net::ip::make_address(options.host, ec);
  if (ec) {
    if (error) *error = "bad host " + options.host;
    return false;
  }
  // The index doubles as the Endpoint value, 0 for Plain up to 3 for TlsWrongHost, so the enum's
  // order and the size of `ports` must agree with this loop. Binding to port 0 lets the system
  // choose, and local_endpoint() tells the result.
  for (int i = 0; i < 4; ++i) {
    auto acceptor = std::make_unique<tcp::acceptor>(*s.io);
    tcp::endpoint ep(address, 0);
    acceptor->open(ep.protocol(), ec);
    if (!ec) acceptor->bind(ep, ec);
    if (!ec) acceptor->listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
      if (error) *error = "cannot listen: " + ec.message();
      return false;
    }
    s.ports[i] = acceptor->local_endpoint().port();
    // This just registers the accept; no handler runs until the thread below calls run(). Moving
    // the unique_ptr afterwards leaves the acceptor at the same address.
    s.Accept(*acceptor, static_cast<Endpoint>(i));
    s.acceptors.push_back(std::move(acceptor));
  }
  // Must come after the loop, because the placeholders need the port numbers, and before the
  // thread starts, so that the first request already finds the script.
  if (!script.empty() && !SetTranscript(script, &e)) {
    if (error) *error = "transcript: " + e;
    return false;
  }
  s.work.emplace(s.io->get_executor());
  s.thread = std::thread([&s] { s.io->run(); });
  return true;
}

void TestServer::Stop() {
  Impl& s = *impl_;
  // Makes a second call harmless, such as the destructor's after an explicit Stop.
  if (!s.thread.joinable()) return;
  net::post(*s.io, [&s] {
    for (auto& a : s.acceptors) {
      beast::error_code ignored;
      a->close(ignored);
    }
  });
  s.work.reset();
  // run() may return before the posted closing has had its turn; the clear() below closes the
  // acceptors in that case.
  s.io->stop();
  s.thread.join();
  // Acceptors belong to the io_context and must be destroyed before it. The join above makes this
  // thread the sole user of both.
  s.acceptors.clear();
  s.io.reset();  // destroys the sessions still pending, before the TLS contexts go
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.connections.clear();
    if (s.log.is_open()) s.log.close();
  }
  std::error_code ignored;
  if (!s.dir.empty()) std::filesystem::remove_all(s.dir, ignored);
}

bool TestServer::StartScript(const std::string& transcript_json, std::string* error) {
  Options options;
  options.transcript_json = transcript_json;
  return Start(options, error);
}

void TestServer::TrustTestCa() const { engine::NetSettings::SetExtraCaFile(CaFile()); }

bool TestServer::SetTranscript(const std::string& json_text, std::string* error) {
  std::string text = json_text;
  const std::pair<std::string, std::string> names[] = {
      {"${HOST}", impl_->host},
      {"${HTTP_PORT}", std::to_string(Port(Endpoint::Plain))},
      {"${HTTPS_PORT}", std::to_string(Port(Endpoint::Tls))},
      {"${UNTRUSTED_PORT}", std::to_string(Port(Endpoint::TlsUntrusted))},
      {"${WRONG_HOST_PORT}", std::to_string(Port(Endpoint::TlsWrongHost))},
  };
  for (const auto& [name, value] : names)
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
      text.replace(at, name.size(), value);
  return impl_->transcript.Load(text, error);
}

std::uint16_t TestServer::Port(Endpoint endpoint) const { return impl_->ports[static_cast<int>(endpoint)]; }

std::string TestServer::HttpUrl(const std::string& path, Endpoint endpoint) const {
  std::string scheme = endpoint == Endpoint::Plain ? "http://" : "https://";
  return scheme + impl_->host + ":" + std::to_string(Port(endpoint)) + path;
}

std::string TestServer::WsUrl(const std::string& path, Endpoint endpoint) const {
  std::string scheme = endpoint == Endpoint::Plain ? "ws://" : "wss://";
  return scheme + impl_->host + ":" + std::to_string(Port(endpoint)) + path;
}

std::string TestServer::CaFile() const { return impl_->ca_file; }

std::string TestServer::InfoJson() const {
  // The URLs are built with an empty path, so they end after the port and a reader can append a
  // path with its own slash.
  return "{\"host\":" + JsonQuote(impl_->host) + ",\"http_port\":" + std::to_string(Port(Endpoint::Plain)) +
         ",\"https_port\":" + std::to_string(Port(Endpoint::Tls)) +
         ",\"untrusted_port\":" + std::to_string(Port(Endpoint::TlsUntrusted)) +
         ",\"wrong_host_port\":" + std::to_string(Port(Endpoint::TlsWrongHost)) +
         ",\"ca_file\":" + JsonQuote(impl_->ca_file) + ",\"http_url\":" + JsonQuote(HttpUrl("")) +
         ",\"https_url\":" + JsonQuote(HttpUrl("", Endpoint::Tls)) + ",\"ws_url\":" + JsonQuote(WsUrl("")) +
         ",\"wss_url\":" + JsonQuote(WsUrl("", Endpoint::Tls)) + "}";
}

std::vector<HttpExchange> TestServer::HttpRequests() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->http_records;
}

std::vector<WsEvent> TestServer::WsEvents() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->ws_records;
}

std::vector<std::string> TestServer::WsMessages(int connection) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  std::vector<std::string> out;
  for (const auto& e : impl_->ws_records)
    if (e.kind == WsEvent::Kind::Message && (connection == 0 || e.connection == connection)) out.push_back(e.text);
  return out;
}

// The log file and the connection numbers are untouched. The counts given to WaitForHttpCount and
// WaitForWsMessages start from zero again.
void TestServer::ClearRecords() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->http_records.clear();
  impl_->ws_records.clear();
}

bool TestServer::WaitFor(const std::function<bool(const std::vector<HttpExchange>&, const std::vector<WsEvent>&)>& done,
                         std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  // `done` runs with the mutex held, so it must look at its arguments and not call HttpRequests()
  // or another locking method, which would deadlock. It is tested before the first wait; on
  // timeout its last result is returned.
  return impl_->changed.wait_for(lock, timeout, [&] { return done(impl_->http_records, impl_->ws_records); });
}

bool TestServer::WaitForHttpCount(std::size_t count, std::chrono::milliseconds timeout) const {
  return WaitFor([count](const auto& h, const auto&) { return h.size() >= count; }, timeout);
}

bool TestServer::WaitForWsMessages(std::size_t count, std::chrono::milliseconds timeout) const {
  return WaitFor(
      [count](const auto&, const std::vector<WsEvent>& w) {
        std::size_t n = 0;
        for (const auto& e : w) n += e.kind == WsEvent::Kind::Message;
        return n >= count;
      },
      timeout);
}

// The action is copied into a task for the server thread. Tasks posted by one thread keep their
// order, so two sends in a row arrive in that order. An id that is no longer registered reaches
// nobody.
void TestServer::WsSend(const std::string& text, int connection) {
  if (!impl_->io) return;
  WsAction a;
  a.kind = WsAction::Kind::Send;
  a.text = text;
  net::post(*impl_->io, [s = impl_.get(), a, connection] { s->ForConnections(connection, a); });
}

void TestServer::WsClose(int code, const std::string& reason, int connection) {
  if (!impl_->io) return;
  WsAction a;
  a.kind = WsAction::Kind::Close;
  a.code = code;
  a.reason = reason;
  net::post(*impl_->io, [s = impl_.get(), a, connection] { s->ForConnections(connection, a); });
}

// Joins the session's queue like any other action, so a drop waits behind a delay or write that is
// still running.
void TestServer::WsDrop(int connection) {
  if (!impl_->io) return;
  WsAction a;
  a.kind = WsAction::Kind::Drop;
  net::post(*impl_->io, [s = impl_.get(), a, connection] { s->ForConnections(connection, a); });
}

int TestServer::OpenWsConnections() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return static_cast<int>(impl_->connections.size());
}

}  // namespace test_server
