#pragma once
// GETs of text for the online services. The requests belong to a scene object of their own, "WebRequests", made on
// first use and made again once a scene change has destroyed it, so a scene change drops what is still running.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/object.h"

class WebRequests : public platform::Component {
 public:
  using Handler = std::function<void(const std::string&)>;

  // onError gets the error text of a failed exchange or an HTTP error status, onSuccess the body.
  static void Get(const std::string& url, Handler onError, Handler onSuccess);
  // Stops every request this utility is running; their handlers are not called.
  static void StopAll();

 private:
  static WebRequests& Host();
  std::vector<std::shared_ptr<platform::HttpRequest>> running_;
};
