#pragma once
// Third-party servers for the interop tests, started on loopback on free ports: nginx
// (TLS with the test CA, HTTP/2, a TLS proxy in front of a backend) and Debian's
// python3 running a backend script (python3-websockets, or a raw socket server). Each
// server lives in a fresh folder and is stopped (SIGTERM, then reaped) when its object
// goes; a test process that dies takes its children with it (PR_SET_PDEATHSIG).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/test_server/test_ca.h"

namespace engine::interop {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A port nobody listens on right now (the kernel's pick); a server that then loses the
// race for it is started again on another.
inline std::uint16_t FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  std::uint16_t port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

inline bool Accepts(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

inline std::filesystem::path FreshFolder(const std::string& what) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("skv-" + what + "-XXXXXX")).string();
  return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// A child process, stopped and reaped when the object goes.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Stop(); }

  bool Start(const std::vector<std::string>& argv, const std::filesystem::path& output) {
    Stop();
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
      }
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    return true;
  }

  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    return true;
  }

  // Waits (bounded: a loaded machine is slow to start processes) for the port to accept.
  bool WaitListening(std::uint16_t port) {
    for (int i = 0; i < 300; ++i) {
      if (Accepts(port)) return true;
      if (!Running()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

constexpr const char* kNginx = "/usr/sbin/nginx";
constexpr const char* kPython = "/usr/bin/python3";

inline bool Installed(const char* program) { return ::access(program, X_OK) == 0; }

// nginx with one TLS server (HTTP/2 and HTTP/1.1) on a free loopback port, its
// certificate issued by a fresh test CA for 127.0.0.1. `server` is the server block's
// body; in it ${ROOT} is the folder of served files and ${BACKEND} the port of a backend
// started before (Python). The access log names each request's connection, time, method,
// path, status, TLS session reuse and protocol.
class Nginx {
 public:
  struct LogLine {
    std::string connection;
    double time = 0;
    std::string method;
    std::string uri;
    int status = 0;
    std::string session_reused;  // "r" when the TLS session was resumed
    std::string protocol;
  };

  // `http2` false: the server speaks HTTP/1.1 only.
  bool Start(const std::string& server, std::uint16_t backend, std::string* error, bool http2 = true) {
    dir_ = FreshFolder("nginx");
    if (dir_.empty()) return Fail(error, "no temporary folder");
    std::filesystem::create_directories(dir_ / "www");
    std::filesystem::create_directories(dir_ / "tmp");
    test_server::TestCertificates certs;
    if (!test_server::MakeTestCertificates(&certs, error)) return false;
    WriteFile(dir_ / "ca.pem", certs.ca_pem);
    WriteFile(dir_ / "cert.pem", certs.server.cert_pem);
    WriteFile(dir_ / "key.pem", certs.server.key_pem);
    for (int attempt = 0; attempt < 5; ++attempt) {
      port_ = FreePort();
      std::string conf = ReplaceAll(ReplaceAll(ReplaceAll(kConf, "${SERVER}", server), "${DIR}", dir_.string()),
                                    "${PORT}", std::to_string(port_));
      conf = ReplaceAll(ReplaceAll(conf, "${ROOT}", Root().string()), "${BACKEND}", std::to_string(backend));
      conf = ReplaceAll(conf, "${HTTP2}", http2 ? " http2" : "");
      WriteFile(dir_ / "nginx.conf", conf);
      if (!process_.Start({kNginx, "-e", (dir_ / "startup.log").string(), "-p", dir_.string(), "-c",
                           (dir_ / "nginx.conf").string()},
                          dir_ / "output.log"))
        return Fail(error, "nginx could not be started");
      if (process_.WaitListening(port_)) return true;
      process_.Stop();
    }
    return Fail(error, "nginx did not start: " + ReadFile(dir_ / "output.log") + ReadFile(dir_ / "error.log"));
  }

  ~Nginx() {
    process_.Stop();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  std::string WsUrl(const std::string& path) const { return "wss://127.0.0.1:" + std::to_string(port_) + path; }
  std::string CaFile() const { return (dir_ / "ca.pem").string(); }
  std::filesystem::path Root() const { return dir_ / "www"; }

  // The access log once it has at least `lines` lines (nginx writes a line after the
  // answer went out), or as it is after a bounded wait.
  std::vector<LogLine> AccessLog(std::size_t lines = 0) const {
    std::vector<LogLine> log = ReadAccessLog();
    for (int i = 0; i < 200 && log.size() < lines; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      log = ReadAccessLog();
    }
    return log;
  }

 private:
  std::vector<LogLine> ReadAccessLog() const {
    std::vector<LogLine> lines;
    std::istringstream in(ReadFile(dir_ / "access.log"));
    std::string text;
    while (std::getline(in, text)) {
      std::istringstream fields(text);
      LogLine l;
      fields >> l.connection >> l.time >> l.method >> l.uri >> l.status >> l.session_reused >> l.protocol;
      lines.push_back(l);
    }
    return lines;
  }

  static bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
  }

  static constexpr const char* kConf = R"(daemon off;
master_process off;
worker_processes 1;
error_log ${DIR}/error.log info;
pid ${DIR}/nginx.pid;
events { worker_connections 256; }
http {
  log_format interop '$connection $msec $request_method $uri $status $ssl_session_reused $server_protocol';
  access_log ${DIR}/access.log interop;
  client_body_temp_path ${DIR}/tmp/body;
  proxy_temp_path ${DIR}/tmp/proxy;
  fastcgi_temp_path ${DIR}/tmp/fastcgi;
  uwsgi_temp_path ${DIR}/tmp/uwsgi;
  scgi_temp_path ${DIR}/tmp/scgi;
  types { application/json json; text/plain txt; application/octet-stream bin; }
  server {
    listen 127.0.0.1:${PORT} ssl${HTTP2};
    ssl_certificate ${DIR}/cert.pem;
    ssl_certificate_key ${DIR}/key.pem;
    ssl_protocols TLSv1.2 TLSv1.3;
    ssl_session_cache shared:interop:1m;
    root ${ROOT};
${SERVER}
  }
}
)";

  std::filesystem::path dir_;
  std::uint16_t port_ = 0;
  Child process_;
};

// A backend script run by Debian's python3 with its port as the only argument.
class PythonBackend {
 public:
  bool Start(const std::string& script, std::string* error) {
    dir_ = FreshFolder("py");
    WriteFile(dir_ / "backend.py", script);
    for (int attempt = 0; attempt < 5; ++attempt) {
      port_ = FreePort();
      if (!process_.Start({kPython, (dir_ / "backend.py").string(), std::to_string(port_)}, dir_ / "output.log")) break;
      if (process_.WaitListening(port_)) return true;
      process_.Stop();
    }
    if (error) *error = "python backend did not start: " + ReadFile(dir_ / "output.log");
    return false;
  }

  ~PythonBackend() {
    process_.Stop();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  std::uint16_t Port() const { return port_; }
  std::string Output() const { return ReadFile(dir_ / "output.log"); }

 private:
  std::filesystem::path dir_;
  std::uint16_t port_ = 0;
  Child process_;
};

}  // namespace engine::interop
