#pragma once
// An HTTP or HTTPS server for tests, bound to 127.0.0.1 on a free port, so no test reaches any other address.
// The HTTPS one serves a certificate made when it starts (self-signed, for 127.0.0.1), which no system trusts; its
// PEM file is there for a client that is told to trust it.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/files.h"

namespace httplib {
class Server;
}

namespace testing_support {

class LocalServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool chunked = false;         // no length header: the body is sent in chunks
    bool waitForRelease = false;  // the answer waits until Release() (or the server stops)
  };
  enum class Tls { Off, On };

  explicit LocalServer(Tls tls = Tls::Off);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  void Route(const std::string& path, Reply reply);
  // Headers sent with every answer for that path, besides the content type.
  void Headers(const std::string& path, std::map<std::string, std::string> headers);
  void Release();
  // Requests answered (an exchange that never became a request, such as a failed handshake, is not one).
  int requests() const { return requests_; }
  // Requests for one path (without its query).
  int requests(const std::string& path) const;
  // The address of a path on this server; the scheme may be asked for against the server's own, to test a mismatch.
  std::string Url(const std::string& path) const { return Url(path, tls_ ? "https" : "http"); }
  std::string Url(const std::string& path, const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  // The PEM file of the HTTPS server's certificate; empty for plain HTTP.
  const std::filesystem::path& certificateFile() const { return certificateFile_; }

 private:
  Reply Answer(const std::string& path);

  bool tls_;
  platform::TempDir dir_;
  std::filesystem::path certificateFile_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread listener_;
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false;
  bool stopping_ = false;
  std::map<std::string, Reply> routes_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::map<std::string, std::string>> headers_;
};

}  // namespace testing_support
