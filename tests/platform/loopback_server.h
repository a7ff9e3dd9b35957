#pragma once
// A small HTTP/1.1 server for tests, bound to 127.0.0.1 on a free port, so no test reaches any other address.
// One thread per connection, one request per connection. A request that is not a plain-text GET (such as a TLS
// hello) is answered with 400 and closed, like any HTTP-only server would.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool chunked = false;      // no length header: the body is sent in chunks
    bool waitForRelease = false;  // the answer waits until Release() (or the server stops)
  };

  LoopbackServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 16) != 0)
      throw std::runtime_error("bind/listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }
  ~LoopbackServer() {
    stopping_ = true;
    Release();
    acceptor_.join();
    std::vector<std::thread> handlers;
    {
      std::lock_guard lock(mutex_);
      handlers.swap(handlers_);
    }
    for (auto& t : handlers) t.join();
    ::close(listen_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void Route(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    cv_.notify_all();
  }
  int requests() const { return requests_; }
  int port() const { return port_; }
  std::string Url(const std::string& path, const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void AcceptLoop() {
    while (!stopping_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      handlers_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  static void SendAll(int fd, const std::string& bytes) {
    size_t off = 0;
    while (off < bytes.size()) {
      ssize_t n = ::send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client went away
      off += static_cast<size_t>(n);
    }
  }

  void Serve(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) break;
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
      if (request.rfind("GET ", 0) != 0 && request.size() >= 4) break;  // not plain HTTP
    }
    ++requests_;
    Reply reply{400, "bad request"};
    if (request.rfind("GET ", 0) == 0) {
      std::string path = request.substr(4, request.find(' ', 4) - 4);
      std::unique_lock lock(mutex_);
      auto it = routes_.find(path);
      reply = it != routes_.end() ? it->second : Reply{404, "not found"};
      if (reply.waitForRelease) cv_.wait(lock, [this] { return released_ || stopping_; });
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\n";
    if (reply.chunked) {
      SendAll(fd, head + "Transfer-Encoding: chunked\r\n\r\n");
      for (size_t off = 0; off < reply.body.size(); off += 4096) {
        std::string chunk = reply.body.substr(off, 4096);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        SendAll(fd, size + chunk + "\r\n");
      }
      SendAll(fd, "0\r\n\r\n");
    } else {
      SendAll(fd, head + "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body);
    }
    ::shutdown(fd, SHUT_WR);
    // Drain until the client closes, so it never sees a reset before it has read the answer.
    for (int i = 0; i < 100; ++i) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) < 0) break;
      if (p.revents == 0) {
        if (stopping_) break;
        continue;
      }
      if (::recv(fd, buf, sizeof buf, 0) <= 0) break;
    }
    ::close(fd);
  }

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false;
  std::map<std::string, Reply> routes_;
  std::vector<std::thread> handlers_;
};

}  // namespace testing_support
