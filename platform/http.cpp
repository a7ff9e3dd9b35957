/*
 * Runs HTTP GETs on one libcurl worker thread and brings the answers back to the frame thread.
 * Submit pairs each HttpRequest, which stays on the frame thread, with a Job the worker may see,
 * and puts the Job in queued_. WorkerLoop wraps it in a Transfer, drives it through the curl multi
 * handle, lets Finish turn the outcome into an HttpResult and moves the Job to finished_. Advance
 * finds the request again by its Job pointer, fills it in and runs its callback. mutex_ guards
 * both lists and stopping_; the cancelled flag crosses the threads without it.
 */
#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/settings.h"

namespace platform {

struct http_detail::Job {
  std::string url;
  HttpOptions options;
  std::string caFile;  // certificate authorities trusted instead of the system's; empty: the system's
  // Set on the frame thread and read by the worker without the lock, hence atomic.
  std::atomic<bool> cancelled{false};
  HttpResult result;  // written by the worker before it hands the job back under the client's lock
};

namespace {

using Job = http_detail::Job;

void InitCurlOnce() {
  // curl_global_init is not thread-safe; it must run before any handle exists on any thread.
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl failed to start");
  });
}

bool HasHttpScheme(const std::string& url) {
  auto starts = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

// The lead byte gives the length and the top bits, each following byte adds six more. E2 82 AC
// starts as 2, becomes 0x82 and then 0x20AC, which is accepted. Empty text passes.
bool IsUtf8(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len = 0;
    unsigned cp = 0;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + static_cast<size_t>(len) > n) return false;
    for (int k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point that needs each length, indexed by length. C0 80 decodes to 0, below
    // 0x80, so this overlong form is refused, as are surrogates.
    static constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(len);
  }
  return true;
}

// The worker's side of one running request. libcurl keeps raw pointers to this object and to
// errorText, so it must stay at one address and outlive its easy handle.
struct Transfer {
  std::shared_ptr<Job> job;
  CURL* easy = nullptr;
  bool overCap = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

// libcurl calls this on the worker thread for each piece of body. Returning fewer bytes than were
// offered makes it end the transfer with a write error.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * count;
  if (t->job->cancelled.load(std::memory_order_relaxed)) return 0;
  std::string& body = t->job->result.body;
  // Compares with the room left, so no sum can overflow; the min keeps the subtraction from
  // wrapping. With maxBytes 10 and 8 bytes held, 2 more fit and 3 set overCap.
  if (len > t->job->options.maxBytes - std::min(body.size(), t->job->options.maxBytes)) {
    t->overCap = true;
    return 0;  // aborts the transfer
  }
  body.append(data, len);
  return len;
}

std::string CapText(size_t maxBytes) { return "the answer is longer than " + std::to_string(maxBytes) + " bytes"; }

CURL* MakeEasy(Transfer& t) {
  CURL* easy = curl_easy_init();
  if (!easy) return nullptr;
  const HttpOptions& o = t.job->options;
  // libcurl takes 0 as no limit on the whole transfer, so at least 1 ms is passed; the top is one
  // day. 0.0002 s gives 0.2 and is raised to 1.
  long timeoutMs = static_cast<long>(std::clamp(o.timeoutSeconds * 1000.0, 1.0, 86400000.0));
  curl_easy_setopt(easy, CURLOPT_URL, t.job->url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect never leaves TLS once the address asked for it.
  bool secure = t.job->url.size() >= 8 && std::tolower(static_cast<unsigned char>(t.job->url[4])) == 's';
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!t.job->caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, t.job->caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Keeps libcurl from using signals for time-outs, which do not mix with several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Loopback never goes through a proxy from the environment.
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // the cap counts decoded bytes
  // Lets libcurl give up early when the server announces a longer body; OnBody still counts what
  // really arrives.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<size_t>(o.maxBytes, INT64_MAX)));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "city/1");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  return easy;
}

// Runs on the worker before the Job is handed back. The status is kept even when an error is set.
void Finish(Transfer& t, CURLcode code) {
  HttpResult& r = t.job->result;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  curl_off_t retryAfter = 0;
  if (curl_easy_getinfo(t.easy, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0)
    r.retryAfterSeconds = static_cast<long>(std::min<curl_off_t>(retryAfter, 366L * 24 * 3600));
  // Tested first, because an abort by OnBody also arrives as a curl error, whose text would hide
  // the real reason.
  if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = CapText(t.job->options.maxBytes);
  } else if (code != CURLE_OK) {
    r.error = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
    if (code == CURLE_PEER_FAILED_VERIFICATION) r.error = "the server's certificate is not trusted (" + r.error + ")";
  } else if (!t.job->options.binary && !IsUtf8(r.body)) {
    r.error = "the answer is not UTF-8 text";
  }
  if (!r.error.empty()) r.body.clear();
}

}  // namespace

// ---- request

void HttpRequest::Cancel() {
  if (done_) return;
  // The worker holds its own reference to the Job and sees the flag there; result_ belongs to the
  // request, so writing it below does not race with the worker.
  if (job_) job_->cancelled = true;
  done_ = true;
  result_ = {};
  result_.error = "cancelled";
  callback_ = nullptr;
  ownerAlive_ = nullptr;
  job_.reset();
  if (client_) client_->Forget(this);  // last: may drop the client's reference to this request
}

// ---- client

HttpClient::HttpClient(Engine& engine) : engine_(engine) { InitCurlOnce(); }

// Callers may still hold requests, so client_ is cleared to keep a later Cancel from reaching a
// destroyed client. The worker is joined before the multi handle is cleaned up, since it uses that
// handle until its last drop.
HttpClient::~HttpClient() {
  for (auto& r : pending_) r->client_ = nullptr;
  if (worker_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
  }
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, HttpOptions options) {
  return Submit(std::move(url), options, nullptr, nullptr);
}

// The owner becomes a plain yes-or-no test, so Submit and Advance need not know its type.
std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, HttpOptions options, Ref<Component> owner,
                                             Callback done) {
  return Submit(std::move(url), options, [owner] { return static_cast<bool>(owner); }, std::move(done));
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, HttpOptions options, Ref<Object> owner, Callback done) {
  return Submit(std::move(url), options, [owner] { return static_cast<bool>(owner); }, std::move(done));
}

std::shared_ptr<HttpRequest> HttpClient::Submit(std::string url, HttpOptions options, std::function<bool()> alive,
                                                Callback done) {
  auto req = std::make_shared<HttpRequest>();
  auto job = std::make_shared<Job>();
  job->url = url;
  job->options = options;
  // Read on the frame thread and copied into the Job, so the worker does not touch the settings.
  job->caFile = engine_.settings().GetString("http_ca_file");
  req->url_ = std::move(url);
  req->job_ = job;
  req->ownerAlive_ = std::move(alive);
  req->callback_ = std::move(done);
  req->client_ = this;
  pending_.push_back(req);

  if (!HasHttpScheme(job->url)) {
    // Refused without a transfer, and still answered in a later Advance like any other request.
    job->result.error = "only http:// and https:// addresses are fetched";
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(job));
    return req;
  }
  StartWorker();
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(job));
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return req;
}

void HttpClient::Forget(const HttpRequest* request) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& r) { return r.get() == request; });
  if (it == pending_.end()) return;
  // Holds the reference until the list is whole again, so the request is not destroyed in the
  // middle of the erase.
  auto keep = std::move(*it);
  pending_.erase(it);
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::CancelAll() {
  std::vector<std::shared_ptr<HttpRequest>> all;
  // Emptying pending_ first, and clearing client_ below, keeps Cancel from calling Forget and
  // changing a list that is being walked.
  all.swap(pending_);
  for (auto& r : all) {
    r->client_ = nullptr;
    r->Cancel();
  }
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::Advance() {
  if (pending_.empty()) return;
  // A request whose owner is gone is dropped before its answer arrives, and its transfer stops.
  for (size_t i = 0; i < pending_.size();) {
    HttpRequest& r = *pending_[i];
    if (r.ownerAlive_ && !r.ownerAlive_()) {
      auto keep = pending_[i];
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
      r.client_ = nullptr;
      r.Cancel();
      continue;
    }
    ++i;
  }
  {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return;
    // Only the swap happens under the lock; callbacks run without it and may call Get or Cancel.
    // The search by Job below copes with a pending_ that changes between two deliveries.
    delivering_.swap(finished_);
  }
  for (auto& job : delivering_) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& r) { return r->job_ == job; });
    if (it == pending_.end()) continue;  // cancelled meanwhile
    std::shared_ptr<HttpRequest> req = std::move(*it);
    pending_.erase(it);
    // The request is settled before its callback runs, so the callback sees done() as true and a
    // Cancel from inside it does nothing.
    req->result_ = std::move(job->result);
    req->done_ = true;
    req->job_.reset();
    req->client_ = nullptr;
    Callback cb = std::move(req->callback_);
    req->callback_ = nullptr;
    // Asked again, since an earlier callback in this loop may have ended the owner.
    bool alive = !req->ownerAlive_ || req->ownerAlive_();
    req->ownerAlive_ = nullptr;
    if (cb && alive) engine_.Guard("http callback", [&] { cb(req->result_); });
  }
  delivering_.clear();
}

// Starts the thread on the first accepted address; until then multi_ is null, which is why other
// methods test it before a wakeup.
void HttpClient::StartWorker() {
  if (worker_.joinable()) return;
  multi_ = curl_multi_init();
  if (!multi_) throw std::runtime_error("libcurl could not make a transfer set");
  worker_ = std::thread([this] { WorkerLoop(); });
}

void HttpClient::WorkerLoop() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::vector<std::unique_ptr<Transfer>> active;
  std::deque<std::shared_ptr<Job>> incoming;
  std::vector<std::shared_ptr<Job>> done;

  // libcurl wants a handle removed from the multi handle before cleanup, and the Transfer goes
  // last because the handle points into it.
  auto drop = [&](size_t i) {
    curl_multi_remove_handle(multi, active[i]->easy);
    curl_easy_cleanup(active[i]->easy);
    active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
  };

  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      incoming.swap(queued_);
    }
    for (auto& job : incoming) {
      if (job->cancelled) continue;
      // On the heap, so that growing or erasing active does not move what libcurl points to.
      auto t = std::make_unique<Transfer>();
      t->job = std::move(job);
      t->easy = MakeEasy(*t);
      if (!t->easy || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
        if (t->easy) curl_easy_cleanup(t->easy);
        t->job->result.error = "libcurl could not start the transfer";
        done.push_back(std::move(t->job));
        continue;
      }
      active.push_back(std::move(t));
    }
    incoming.clear();
    for (size_t i = 0; i < active.size();) {
      if (active[i]->job->cancelled) {
        drop(i);
        continue;
      }
      ++i;
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      for (size_t i = 0; i < active.size(); ++i) {
        if (active[i]->easy != msg->easy_handle) continue;
        // The result is read before drop, because removing the handle invalidates msg.
        Finish(*active[i], msg->data.result);
        done.push_back(active[i]->job);
        drop(i);
        break;
      }
    }
    if (!done.empty()) {
      std::lock_guard lock(mutex_);
      for (auto& j : done) finished_.push_back(std::move(j));
      done.clear();
    }
    // Sleeps until a socket is ready, a wakeup comes or 200 ms pass. A wakeup sent before this
    // call still ends it at once, so a Job queued since the swap above does not wait.
    curl_multi_poll(multi, nullptr, 0, 200, nullptr);
  }
  while (!active.empty()) drop(active.size() - 1);
}

}  // namespace platform
