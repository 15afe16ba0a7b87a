// All Beast code of the client lives in this file (slow to compile; keep it alone).
#include "engine/net/web_socket.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>  // before Asio: Boost 1.74 with g++ 12 in C++20 needs std::exchange declared
#include <vector>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "engine/core/log.h"
#include "engine/net/net_settings.h"
#include "engine/net/net_url.h"
#include "engine/net/trust_stores.h"

namespace engine {
namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

// How long Shutdown() lets the closing handshake run before it ends the session with 1006.
constexpr auto kShutdownGrace = std::chrono::milliseconds(1000);
// Given to Beast once the connection is open, so it bounds the closing handshake; the opening one
// falls under the session's own connect deadline.
constexpr auto kCloseHandshakeTimeout = std::chrono::seconds(5);
constexpr std::size_t kReadChunk = 64 * 1024;

// Codes a client may put in a close frame; anything else becomes 1000.
int SendableCloseCode(int code) {
  // Codes that only describe a local outcome fall through: an owner who passes 1006 sends 1000.
  if (code == 1000 || code == 1001 || code == 1002 || code == 1003) return code;
  if (code >= 1007 && code <= 1011) return code;
  if (code >= 3000 && code <= 4999) return code;
  return 1000;
}

// What the sessions share with their WebSocket: the handlers and the ready state.
// Handlers run under `cb_mutex`, so clearing them waits for a running one, and the
// state changes that go with a handler are made under the same lock so that a later
// connection's handlers cannot overtake an earlier one's last.
struct Core {
  // Recursive because a handler runs with the lock held and may itself call SetHandlers() or
  // ClearHandlers(), or destroy the WebSocket, on the same thread.
  std::recursive_mutex cb_mutex;
  WebSocket::Handlers handlers;
  // Set by the WebSocket's destructor. It silences the handlers, while the state changes go on.
  bool dead = false;
  // Atomic because ReadyState(), Send() and Close() read it without taking `cb_mutex`.
  std::atomic<WebSocketState> state{WebSocketState::Closed};

  // An exception that got past this point would leave io_context::run() and the thread's function,
  // which ends the process.
  template <class Fn>
  static void Guard(const char* what, Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("WebSocket ") + what + " handler failed: " + e.what());
    } catch (...) {
      Log::Error(std::string("WebSocket ") + what + " handler failed");
    }
  }

  void FireOpen() {
    std::lock_guard<std::recursive_mutex> lock(cb_mutex);
    auto expected = WebSocketState::Connecting;
    state.compare_exchange_strong(expected, WebSocketState::Open);
    if (dead) return;
    // A copy, because the handler may clear or replace the handlers while it runs and would
    // otherwise destroy the very function being executed.
    auto fn = handlers.OnOpen;
    if (fn) Guard("open", [&] { fn(); });
  }

  void FireMessage(const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(cb_mutex);
    if (dead) return;
    auto fn = handlers.OnMessage;
    if (fn) Guard("message", [&] { fn(text); });
  }

  void FireError(const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(cb_mutex);
    // Closed is stored before the handler is called, so the handler can call Connect() straight
    // away; Connect() refuses any other state.
    state = WebSocketState::Closed;
    if (dead) return;
    auto fn = handlers.OnError;
    if (fn) Guard("error", [&] { fn(text); });
  }

  void FireClose(int code, const std::string& reason) {
    std::lock_guard<std::recursive_mutex> lock(cb_mutex);
    state = WebSocketState::Closed;
    if (dead) return;
    auto fn = handlers.OnClose;
    if (fn) Guard("close", [&] { fn(code, reason); });
  }
};

// A snapshot taken by WebSocket::Connect(); later changes to the settings do not reach a running
// session.
struct SessionConfig {
  NetUrl url;
  std::size_t max_message = 0;
  std::chrono::milliseconds connect_timeout{0};
  std::chrono::milliseconds idle_timeout{0};
  std::string extra_ca_file;
};

// One connection attempt and, when it opens, the connection. Lives on its io_context's
// thread; kept alive by the handlers of its pending operations.
class SessionBase : public std::enable_shared_from_this<SessionBase> {
 public:
  virtual ~SessionBase() = default;
  // Called on the connecting thread before the io_context runs. Send, Close and Shutdown arrive
  // later as work posted to its thread, which is why a session's own fields need no lock.
  virtual void Start() = 0;
  virtual void Send(std::string text) = 0;
  virtual void Close(int code, std::string reason) = 0;
  virtual void Shutdown() = 0;
};

// `Secure` decides at compile time whether a TLS layer sits between the WebSocket stream and the
// socket. The connect steps are the same apart from the `if constexpr` branches: resolve, connect,
// TLS handshake, WebSocket handshake, then the read loop.
template <bool Secure>
class Session final : public SessionBase {
  using Next = std::conditional_t<Secure, ssl::stream<tcp::socket>, tcp::socket>;
  using Ws = websocket::stream<Next>;

 public:
  Session(net::io_context& io, std::shared_ptr<Core> core, SessionConfig config)
      : io_(io),
        core_(std::move(core)),
        config_(std::move(config)),
        resolver_(io),
        deadline_(io),
        shutdown_timer_(io),
        tls_(ssl::context::tls_client) {
    if constexpr (Secure) {
      ws_.emplace(io, tls_);
    } else {
      ws_.emplace(io);
    }
  }

  void Start() override {
    if constexpr (Secure) {
      std::string error;
      if (!SetUpTls(&error)) {
        auto self = shared_from_this();
        // Posted rather than called: WebSocket::Connect() holds its mutex here, and an error
        // handler that reconnects would need that same mutex.
        net::post(io_, [this, self, error] { FailConnect(error); });
        return;
      }
    }
    auto self = shared_from_this();
    // One deadline covers everything from the host lookup to the WebSocket upgrade. It reports
    // nothing itself: it sets `timed_out_` and closes the socket, the pending step then completes,
    // and Abandoned() leads to FailConnect(), which reports "connect timed out".
    deadline_.expires_after(config_.connect_timeout);
    deadline_.async_wait([this, self](beast::error_code ec) {
      // Besides cancellation, this covers a timer that had already expired, with its handler
      // queued, when the connection opened or ended.
      if (ec || opened_ || finished_) return;
      timed_out_ = true;
      CloseSocket();
    });
    resolver_.async_resolve(
        config_.url.host, std::to_string(config_.url.port),
        [this, self](beast::error_code ec, tcp::resolver::results_type results) { OnResolve(ec, results); });
  }

  void Send(std::string text) override {
    // Text that arrives after a close was requested is dropped, as nothing may follow the close
    // frame.
    if (!opened_ || finished_ || close_requested_) return;
    out_.push_back(std::move(text));
    // Beast allows one write at a time. While one is running, the text waits in `out_` and that
    // write's completion picks it up.
    if (!writing_) DoWrite();
  }

  void Close(int code, std::string reason) override {
    // The first request wins; a later code or reason is ignored.
    if (finished_ || close_requested_) return;
    close_requested_ = true;
    close_code_ = SendableCloseCode(code);
    close_reason_ = std::move(reason);
    // A control frame carries at most 125 bytes and the code takes two of them, which leaves 123
    // for the reason.
    if (close_reason_.size() > 123) close_reason_.resize(123);  // close frame payload limit
    if (!opened_) {
      CloseSocket();  // the pending connect step fails and reports the close
      return;
    }
    // WebSocket::Close() has usually stored this already; closes that begin in the session, such
    // as 1009 or Shutdown(), have not.
    core_->state = WebSocketState::Closing;
    // With a write running, DoWrite() sends the close after the queue has drained, so messages
    // accepted earlier go out first.
    if (!writing_) DoClose();
  }

  void Shutdown() override {
    if (finished_) return;
    auto self = shared_from_this();
    // Armed before Close() so that it also bounds a close requested earlier, for which the call
    // below returns at once.
    shutdown_timer_.expires_after(kShutdownGrace);
    shutdown_timer_.async_wait([this, self](beast::error_code ec) {
      if (!ec) Finish(1006, "closed at shutdown");
    });
    Close(1000, {});
  }

 private:
  tcp::socket& Lowest() { return beast::get_lowest_layer(*ws_); }

  bool SetUpTls(std::string* error) {
    beast::error_code ec;
    // The shared, already decoded certificates: reading the CA bundle here would hold the
    // connecting thread (the main loop) for tens of milliseconds.
    if (X509_STORE* store = TrustStores::Shared().For(config_.extra_ca_file))
      SSL_CTX_set1_cert_store(tls_.native_handle(), store);
    else
      Log::Warning("WebSocket: no trust store available");
    SSL_CTX_set_min_proto_version(tls_.native_handle(), TLS1_2_VERSION);
    if constexpr (Secure) {
      auto& stream = ws_->next_layer();
      stream.set_verify_mode(ssl::verify_peer, ec);
      SSL* handle = stream.native_handle();
      const std::string& host = config_.url.host;
      bool ok = true;
      if (config_.url.host_is_ip) {
        ok = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(handle), host.c_str()) == 1;
      } else {
        ok = SSL_set_tlsext_host_name(handle, host.c_str()) == 1 && SSL_set1_host(handle, host.c_str()) == 1;
      }
      if (!ok) {
        *error = "TLS setup failed for the host name";
        return false;
      }
    }
    return true;
  }

  // A step that completed after Close() or the time-out must not go on connecting.
  bool Abandoned() {
    if (!close_requested_ && !timed_out_) return false;
    // This text does not reach the owner: FailConnect() tests the same two flags and reports the
    // close or the time-out instead.
    FailConnect("connect abandoned");
    return true;
  }

  void OnResolve(beast::error_code ec, const tcp::resolver::results_type& results) {
    if (finished_ || Abandoned()) return;
    if (ec) return FailConnect("host lookup failed: " + ec.message());
    auto self = shared_from_this();
    // Tries the resolved endpoints in turn until one accepts.
    net::async_connect(Lowest(), results, [this, self](beast::error_code ec2, const tcp::endpoint&) {
      if (finished_ || Abandoned()) return;
      if (ec2) return FailConnect("connect failed: " + ec2.message());
      // Turns off Nagle's algorithm, so small messages are not held back. Passing `ec2` keeps a
      // failure from throwing, and the connection goes on without the option.
      Lowest().set_option(tcp::no_delay(true), ec2);
      if constexpr (Secure) {
        ws_->next_layer().async_handshake(ssl::stream_base::client, [this, self](beast::error_code ec3) {
          if (finished_ || Abandoned()) return;
          if (ec3) return FailConnect(TlsErrorText(ec3));
          DoHandshake();
        });
      } else {
        DoHandshake();
      }
    });
  }

  std::string TlsErrorText(const beast::error_code& ec) {
    std::string text = "TLS handshake failed: " + ec.message();
    if constexpr (Secure) {
      long verify = SSL_get_verify_result(ws_->next_layer().native_handle());
      // The handshake error says little more than that verification failed; this adds the cause,
      // such as an expired certificate. X509_V_OK means the handshake failed for another reason.
      if (verify != X509_V_OK) text += std::string(" (") + X509_verify_cert_error_string(verify) + ")";
    }
    return text;
  }

  void DoHandshake() {
    // Zero lifts Beast's own limit, which would otherwise act before the session's.
    ws_->read_message_max(0);  // counted in DoRead
    ws_->set_option(websocket::stream_base::decorator(
        [](websocket::request_type& req) { req.set(beast::http::field::user_agent, "Skarnvald"); }));
    auto self = shared_from_this();
    // The response is a member because it must live until the handshake completes, and
    // DeclinedText() reads it after a refusal.
    ws_->async_handshake(
        handshake_response_, config_.url.HostHeader(), config_.url.target, [this, self](beast::error_code ec) {
          if (finished_ || Abandoned()) return;
          // Tested before the general error so that the owner sees the HTTP status and
          // Retry-After.
          if (ec == websocket::error::upgrade_declined) return FailConnect(DeclinedText());
          if (ec) return FailConnect("WebSocket handshake failed: " + ec.message());
          // This client asks for no extension and no subprotocol, so a server that picks one
          // speaks something else on this socket.
          for (auto field :
               {beast::http::field::sec_websocket_extensions, beast::http::field::sec_websocket_protocol}) {
            auto chosen = handshake_response_[field];
            if (chosen.empty()) continue;
            return FailConnect(
                "WebSocket handshake failed: the server chose " +
                std::string(field == beast::http::field::sec_websocket_extensions ? "an extension" : "a subprotocol") +
                " the client did not ask for (" + std::string(chosen.substr(0, 64)) + ")");
          }
          handshake_response_ = {};
          // From here the idle time-out set below takes over from the connect deadline.
          deadline_.cancel();
          // A received close frame decides the reported code, whatever the TLS teardown after it does.
          ws_->control_callback([this](websocket::frame_type kind, beast::string_view) {
            // A bare `this` is enough, since the stream holding the callback is a member; a shared
            // pointer here would keep the session alive through itself.
            if (kind == websocket::frame_type::close) peer_close_seen_ = true;
          });
          opened_ = true;
          // Keep-alive: a ping after half the idle time without a frame from the peer, and the
          // connection ends (1006) when the whole idle time passes without any.
          const bool keepAlive = config_.idle_timeout.count() > 0;
          websocket::stream_base::timeout opt{
              kCloseHandshakeTimeout,
              keepAlive ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(config_.idle_timeout)
                        : websocket::stream_base::none(),
              keepAlive};
          ws_->set_option(opt);
          // Fired before the first read starts, so OnOpen comes ahead of any OnMessage.
          core_->FireOpen();
          DoRead();
        });
  }

  // Reads in bounded pieces and counts the message's size itself, so an oversized
  // message is refused with a close of our own (1009) before it is buffered whole.
  void DoRead() {
    auto self = shared_from_this();
    ws_->async_read_some(buffer_, kReadChunk, [this, self](beast::error_code ec, std::size_t) {
      // Finish() closes the socket, which makes a pending read complete with an error; the end has
      // been reported by then.
      if (finished_) return;
      if (ec) {
        // Once either side's close frame is out, a read error is just the connection coming down
        // and must not turn the result into 1006.
        if (ec == websocket::error::closed || close_sent_ || peer_close_seen_)
          return FinishWithPeerReason(close_code_, close_reason_);
        if (ec == beast::error::timeout)
          return Finish(1006, "the peer was silent for " + std::to_string(config_.idle_timeout.count()) + " ms");
        return Finish(1006, ec.message());
      }
      // Checked after each piece, so the buffer can pass the limit by one piece at most: with 16
      // MiB allowed, that is 64 KiB more. A message of exactly the limit passes.
      if (buffer_.size() > config_.max_message) {
        buffer_.consume(buffer_.size());
        // Close() ignores a second request, so without this a close still waiting behind a write
        // would keep its old code.
        close_requested_ = false;  // this close takes precedence over a pending one
        Close(1009, "message too big");
        return;  // the closing handshake drains the rest
      }
      // An unfinished message stays in `buffer_`, and the next read appends to it.
      if (ws_->is_message_done()) {
        if (ws_->got_binary()) {
          // The protocols spoken here are text; bytes are never passed on as if they were.
          Log::Error("WebSocket: a binary message of " + std::to_string(buffer_.size()) +
                     " bytes was dropped; only text messages are read");
          buffer_.consume(buffer_.size());
        } else {
          std::string text = beast::buffers_to_string(buffer_.data());
          buffer_.consume(buffer_.size());
          core_->FireMessage(text);
        }
      }
      // Once the close frame is sent, the closing handshake does its own reading, and a second
      // read must not run beside it.
      if (!finished_ && !close_sent_) DoRead();
    });
  }

  void DoWrite() {
    writing_ = true;
    ws_->text(true);
    auto self = shared_from_this();
    // The write refers to the string in the queue without copying it. Appending to a deque leaves
    // its front element in place, and the string is popped only after the write completes.
    ws_->async_write(net::buffer(out_.front()), [this, self](beast::error_code ec, std::size_t) {
      writing_ = false;
      if (finished_) return;
      if (ec) return Finish(1006, "send failed: " + ec.message());
      out_.pop_front();
      if (!out_.empty()) {
        DoWrite();
      } else if (close_requested_ && !close_sent_) {
        DoClose();
      }
    });
  }

  void DoClose() {
    // Set before the close starts, so that a read failing meanwhile is reported with our code.
    close_sent_ = true;
    auto self = shared_from_this();
    websocket::close_reason reason(static_cast<websocket::close_code>(close_code_), close_reason_);
    // The error is ignored because our code is reported either way. A pending read may get to
    // Finish() first; the later call then does nothing.
    ws_->async_close(reason, [this, self](beast::error_code) { FinishWithPeerReason(close_code_, close_reason_); });
  }

  // The close we started reports our code; a close the peer started reports its frame.
  void FinishWithPeerReason(int own_code, const std::string& own_reason) {
    // After Close(1000) the owner is told 1000 even if the peer answers with another code; a peer
    // that starts with 1001 is reported as 1001.
    if (close_sent_) return Finish(own_code, own_reason);
    const auto& peer = ws_->reason();
    if (peer.code != websocket::close_code::none)
      return Finish(peer.code, std::string(peer.reason.data(), peer.reason.size()));
    return Finish(1005, {});  // a close frame without a status
  }

  // A refused upgrade's status and Retry-After, for the owner's error (a 503 means later).
  std::string DeclinedText() const {
    std::string text = "WebSocket handshake failed: the server declined the upgrade (HTTP " +
                       std::to_string(handshake_response_.result_int());
    auto retry = handshake_response_[beast::http::field::retry_after];
    // Cut to 64 characters, because the server chooses this text and it ends up in the owner's
    // error.
    if (!retry.empty()) text += "; Retry-After: " + std::string(retry.substr(0, 64));
    return text + ")";
  }

  // Ends an attempt that did not open. An owner's close outranks a time-out, which outranks the
  // step's own error, so Close() during connecting yields OnClose with the owner's code and not
  // OnError.
  void FailConnect(const std::string& text) {
    if (finished_) return;
    finished_ = true;
    StopTimers();
    CloseSocket();
    if (close_requested_) {
      core_->FireClose(close_code_, close_reason_);
    } else if (timed_out_) {
      core_->FireError("connect timed out");
    } else {
      core_->FireError(text);
    }
  }

  void Finish(int code, const std::string& reason) {
    if (finished_) return;
    // Shared with FailConnect() and set before the socket closes, so a session reports one ending,
    // and completions caused by the closing return early.
    finished_ = true;
    StopTimers();
    CloseSocket();
    core_->FireClose(code, reason);
  }

  // A timer left pending would keep io_context::run() from returning, and with it the thread from
  // ending.
  void StopTimers() {
    deadline_.cancel();
    shutdown_timer_.cancel();
  }

  // Pending operations then complete with an error and release their hold on the session. The
  // error-code overload is used because the socket may not be open yet.
  void CloseSocket() {
    resolver_.cancel();
    beast::error_code ec;
    Lowest().close(ec);
  }

  // A plain reference, because the io_context holds the handlers that hold the session; owning it
  // from here would close a cycle. The runner thread keeps it alive while it runs.
  net::io_context& io_;
  std::shared_ptr<Core> core_;
  SessionConfig config_;
  tcp::resolver resolver_;
  net::steady_timer deadline_;
  net::steady_timer shutdown_timer_;
  ssl::context tls_;  // before the stream that refers to it
  std::optional<Ws> ws_;
  beast::flat_buffer buffer_;
  // While `writing_` is set, the front element is the one on the wire.
  std::deque<std::string> out_;
  bool writing_ = false;
  bool opened_ = false;
  bool finished_ = false;
  bool timed_out_ = false;
  // Requested means that a close may still wait behind queued writes; `close_sent_` means that it
  // was handed to Beast.
  bool close_requested_ = false;
  bool close_sent_ = false;
  bool peer_close_seen_ = false;
  websocket::response_type handshake_response_;
  int close_code_ = 1000;
  std::string close_reason_;
};

}  // namespace

const char* WebSocketStateName(WebSocketState state) {
  switch (state) {
    case WebSocketState::Closed: return "Closed";
    case WebSocketState::Connecting: return "Connecting";
    case WebSocketState::Open: return "Open";
    case WebSocketState::Closing: return "Closing";
  }
  // Reached by a value outside the enumeration. Without a default case, compilers can warn when a
  // new state has no name here.
  return "Unknown";
}

// The owner's side of the socket. Every Connect() makes a new io_context and a thread to run it,
// while `core` stays the same and carries the handlers and state from one connection to the next.
class WebSocket::Impl {
 public:
  struct Runner {
    std::thread thread;
    // Shared with the thread, which sets it after run() returns and may outlive this entry when
    // detached.
    std::shared_ptr<std::atomic<bool>> done;
  };

  std::shared_ptr<Core> core = std::make_shared<Core>();
  // A handler holds `cb_mutex` when it calls Send() or Connect(), which take this mutex. Code
  // holding this one must therefore not take `cb_mutex`, or the two threads could deadlock.
  std::mutex mutex;  // guards everything below
  std::shared_ptr<net::io_context> io;
  // Weak, so an ended session can go; work posted for it then finds nothing and does nothing.
  std::weak_ptr<SessionBase> session;
  // More than one entry is normal: a handler that reconnects adds a thread while its own is still
  // running.
  std::vector<Runner> runners;
  // When unset, the NetSettings value of the moment is used at each Connect().
  std::optional<std::size_t> max_message;
  std::optional<std::chrono::milliseconds> connect_timeout;
  std::optional<std::chrono::milliseconds> idle_timeout;

  // Joins the threads of earlier connections that have ended.
  void ReapFinished() {
    for (auto it = runners.begin(); it != runners.end();) {
      // The flag is set after run() returns, so the join is short. A thread that is reconnecting
      // from its own handler still has it false and stays for a later call.
      if (it->done->load()) {
        if (it->thread.get_id() == std::this_thread::get_id()) {
          it->thread.detach();
        } else {
          it->thread.join();
        }
        it = runners.erase(it);
      } else {
        ++it;
      }
    }
  }

  // The caller holds `mutex`. `fn` runs later on the session's thread, and before the first
  // Connect() there is no io_context and the call does nothing.
  template <class Fn>
  void PostToSession(Fn fn) {
    if (!io) return;
    net::post(*io, [weak = session, fn = std::move(fn)]() mutable {
      if (auto s = weak.lock()) fn(*s);
    });
  }
};

WebSocket::WebSocket() : impl_(std::make_shared<Impl>()) {}

WebSocket::~WebSocket() {
  {
    // Waits for a handler running on another thread; after this block no new one starts. The lock
    // is released before the joins because the session needs it to report its end.
    std::lock_guard<std::recursive_mutex> lock(impl_->core->cb_mutex);
    impl_->core->dead = true;
    impl_->core->handlers = {};
  }
  std::vector<Impl::Runner> runners;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->PostToSession([](SessionBase& s) { s.Shutdown(); });
    // Taken out under the lock and joined after it, so the mutex is not held during the wait.
    runners.swap(impl_->runners);
  }
  for (auto& r : runners) {
    if (r.thread.get_id() == std::this_thread::get_id()) {
      // A thread cannot join itself. It goes on with its own shared pointers to the io_context and
      // the flag.
      r.thread.detach();  // destroyed from one of its own handlers
    } else if (r.thread.joinable()) {
      r.thread.join();
    }
  }
}

void WebSocket::SetHandlers(Handlers handlers) {
  std::lock_guard<std::recursive_mutex> lock(impl_->core->cb_mutex);
  impl_->core->handlers = std::move(handlers);
}

void WebSocket::ClearHandlers() {
  std::lock_guard<std::recursive_mutex> lock(impl_->core->cb_mutex);
  impl_->core->handlers = {};
}

// Returns false only when a connection is already in progress or open. A bad address still returns
// true and is reported through OnError on the new thread, like any other failure.
bool WebSocket::Connect(const std::string& url) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto expected = WebSocketState::Closed;
  // Claims the object in one step, so of two simultaneous calls just one goes on.
  if (!impl_->core->state.compare_exchange_strong(expected, WebSocketState::Connecting)) return false;
  impl_->ReapFinished();

  auto io = std::make_shared<net::io_context>(1);
  std::string error;
  auto parsed = NetUrl::Parse(url, &error);
  // NetUrl also accepts http and https, which mean nothing to a WebSocket.
  if (parsed && parsed->scheme != "ws" && parsed->scheme != "wss") {
    parsed.reset();
    error = "not a WebSocket address";
  }
  if (!parsed) {
    net::post(*io, [core = impl_->core, error] { core->FireError("bad address: " + error); });
    impl_->session.reset();
  } else {
    SessionConfig config;
    config.url = std::move(*parsed);
    config.max_message = impl_->max_message.value_or(NetSettings::MaxMessageSize());
    config.connect_timeout = impl_->connect_timeout.value_or(NetSettings::ConnectTimeout());
    config.idle_timeout = impl_->idle_timeout.value_or(NetSettings::WebSocketIdleTimeout());
    config.extra_ca_file = NetSettings::ExtraCaFile();
    std::shared_ptr<SessionBase> session;
    if (config.url.secure) {
      session = std::make_shared<Session<true>>(*io, impl_->core, std::move(config));
    } else {
      session = std::make_shared<Session<false>>(*io, impl_->core, std::move(config));
    }
    // Queues the first operations before a thread exists to run them, so the set-up cannot race
    // with their completion.
    session->Start();
    impl_->session = session;  // from here on owned by its pending operations
  }
  impl_->io = io;
  auto done = std::make_shared<std::atomic<bool>>(false);
  // Started last, because run() returns at once when it finds no work; the posted error or the
  // session's first operations must already be there.
  impl_->runners.push_back({std::thread([io, done] {
                              io->run();
                              done->store(true);
                            }),
                            done});
  return true;
}

// True means handed to the session, not delivered: the text is dropped if a close gets there
// first. Nothing is kept for later while the socket is still connecting; the call returns false.
bool WebSocket::Send(std::string text) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (impl_->core->state.load() != WebSocketState::Open) return false;
  impl_->PostToSession([text = std::move(text)](SessionBase& s) mutable { s.Send(std::move(text)); });
  return true;
}

void WebSocket::Close(int code, const std::string& reason) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto state = impl_->core->state.load();
  if (state == WebSocketState::Closed) return;
  auto expected = WebSocketState::Open;
  // Moves Open to Closing at once, so a Send() right after this returns false. While connecting,
  // the state stays as it is until the session reports the close.
  impl_->core->state.compare_exchange_strong(expected, WebSocketState::Closing);
  impl_->PostToSession([code, reason](SessionBase& s) { s.Close(code, reason); });
}

WebSocketState WebSocket::ReadyState() const { return impl_->core->state.load(); }

// Like the two setters below, it takes effect at the next Connect() and outranks the process-wide
// setting.
void WebSocket::SetMaxMessageSize(std::size_t bytes) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->max_message = bytes;
}

void WebSocket::SetConnectTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->connect_timeout = timeout;
}

void WebSocket::SetIdleTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->idle_timeout = timeout;
}

}  // namespace engine
