/*
 * Sends text GETs through the engine's HTTP client and keeps each request's handle in a list on
 * one scene component, found by object name or created on demand. That list is what lets StopAll
 * cancel requests.
 */
#include "services/WebRequests.h"

#include <algorithm>

#include "platform/scene.h"

WebRequests& WebRequests::Host() {
  platform::Engine& e = platform::engine();
  // Looked up by name on each call, with no cached pointer, because a scene change destroys the
  // host.
  if (platform::Object* o = e.FindObject("WebRequests", true))
    if (WebRequests* host = o->GetComponent<WebRequests>()) return *host;
  return e.CreateObject("WebRequests").AddComponent<WebRequests>();
}

void WebRequests::Get(const std::string& url, Handler onError, Handler onSuccess) {
  WebRequests& host = Host();
  auto& http = host.engine().GetSystem<platform::HttpClient>();
  auto request = http.Get(url, {}, platform::Ref<platform::Component>(&host),
                          [onError = std::move(onError), onSuccess = std::move(onSuccess)](
                              const platform::HttpResult& r) {
                            if (r.ok()) {
                              if (onSuccess) onSuccess(r.body);
                            } else if (onError) {
                              // A failure without error text is reported by its status: 404
                              // reaches the handler as "HTTP/1.1 404".
                              onError(r.error.empty() ? "HTTP/1.1 " + std::to_string(r.status) : r.error);
                            }
                          });
  // Finished requests are released as the next one is sent.
  std::erase_if(host.running_, [](const auto& q) { return q->done(); });
  host.running_.push_back(std::move(request));
}

void WebRequests::StopAll() {
  platform::Engine& e = platform::engine();
  // Does its own lookup, since Host() would create a host just to stop nothing.
  platform::Object* o = e.FindObject("WebRequests", true);
  WebRequests* host = o ? o->GetComponent<WebRequests>() : nullptr;
  if (!host) return;
  for (auto& q : host->running_) q->Cancel();
  host->running_.clear();
}
