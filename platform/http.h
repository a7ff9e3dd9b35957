#pragma once
// HTTP GET over libcurl on one worker thread per engine. Results are handed to the frame thread and delivered in the
// client's Advance step, never inside Get, so a routine can wait for them:
//   auto req = engine.GetSystem<platform::HttpClient>().Get(url);
//   co_await platform::Until{[&] { return req->done(); }};
// (Capture by reference there: g++ 12 destroys a by-value capture of a lambda inside co_await twice.)
// TLS peers and host names are always verified, against the system's certificate authorities or, when the setting
// "http_ca_file" names a PEM file, against those in it alone. Only http:// and https:// addresses are fetched.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

namespace platform {

struct HttpOptions {
  double timeoutSeconds = 15;             // the whole exchange, connection included
  std::size_t maxBytes = 4 * 1024 * 1024; // a longer body fails the request
  bool binary = false;                    // false: the body must be UTF-8 text
};

struct HttpResult {
  std::string error;  // why the exchange did not complete (no answer, time-out, TLS, body cap); empty otherwise
  long status = 0;    // the HTTP status of the answer, 0 without one
  std::string body;   // also kept for error statuses (an error page)
  long retryAfterSeconds = 0;  // the answer's Retry-After in seconds (a date is turned into seconds from now); 0: none
  // A complete exchange with a 2xx status.
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient;
namespace http_detail {
struct Job;  // what the worker thread sees of a request
}

// One GET. Read it on the frame thread only.
class HttpRequest {
 public:
  const std::string& url() const { return url_; }
  bool done() const { return done_; }
  const HttpResult& result() const { return result_; }
  // Ends the request at once as done with the error "cancelled"; its callback is not called.
  void Cancel();

 private:
  friend class HttpClient;
  using Job = http_detail::Job;
  std::string url_;
  bool done_ = false;
  HttpResult result_;
  std::shared_ptr<Job> job_;
  std::function<bool()> ownerAlive_;  // none: never dropped
  std::function<void(const HttpResult&)> callback_;
  HttpClient* client_ = nullptr;
};

class HttpClient : public EngineSystem {
 public:
  using Callback = std::function<void(const HttpResult&)>;

  explicit HttpClient(Engine& engine);
  ~HttpClient() override;  // stops the worker; requests still running are abandoned

  std::shared_ptr<HttpRequest> Get(std::string url, HttpOptions options = {});
  // The callback runs in the Advance step that delivers the result, unless the owner is gone by then.
  std::shared_ptr<HttpRequest> Get(std::string url, HttpOptions options, Ref<Component> owner, Callback done);
  std::shared_ptr<HttpRequest> Get(std::string url, HttpOptions options, Ref<Object> owner, Callback done);
  void CancelAll();
  // Requests sent and not yet delivered.
  std::size_t pendingCount() const { return pending_.size(); }

  void Advance() override;

 private:
  friend class HttpRequest;
  std::shared_ptr<HttpRequest> Submit(std::string url, HttpOptions options, std::function<bool()> alive,
                                      Callback done);
  void Forget(const HttpRequest* request);
  void StartWorker();
  void WorkerLoop();

  Engine& engine_;
  // Frame thread only.
  std::vector<std::shared_ptr<HttpRequest>> pending_;
  std::vector<std::shared_ptr<http_detail::Job>> delivering_;

  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::deque<std::shared_ptr<http_detail::Job>> queued_;
  std::vector<std::shared_ptr<http_detail::Job>> finished_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // the worker's curl multi handle; set before the worker starts, used to wake it
  std::thread worker_;
};

}  // namespace platform
