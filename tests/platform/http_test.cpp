// HTTP GET against a server on 127.0.0.1: answers, errors, caps, hand-off to the frame thread and shutdown.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/http.h"
#include "platform/local_server.h"
#include "platform/settings.h"
#include "support/engine_fixture.h"

using platform::Component;
using platform::HttpClient;
using platform::HttpOptions;
using platform::HttpRequest;
using platform::HttpResult;
using platform::Routine;

namespace {

// Members are built after the EngineTest base and before the constructor body, so engine exists
// when http is looked up and server exists when its routes are added.
class Http : public testing_support::EngineTest {
 protected:
  Http() {
    server.Route("/hello", {200, "hello"});
    server.Route("/missing", {404, "no such page"});
    // The timeout, cancel and shutdown tests rely on this answer being held back; the cancel test
    // lets it go with server.Release().
    server.Route("/slow", {200, "late", false, true});
    server.Route("/big", {200, std::string(64 * 1024, 'x')});
    server.Route("/big-chunked", {200, std::string(64 * 1024, 'y'), true});
    // The length is given because the bytes hold a zero, at which a plain C string would end: 12
    // bytes here, not 10.
    server.Route("/bytes", {200, std::string("\x89PNG\r\n\x1a\n\xff\xfe\x00\x01", 12)});
  }
  HttpClient& http = engine.GetSystem<HttpClient>();
  testing_support::LocalServer server;

  // Steps frames until pred holds, giving the worker real time between frames; false after 10 s.
  template <class P>
  bool StepUntil(P pred) {
    // A steady clock keeps the limit right even if the system time is changed. It is checked
    // between frames only, so one stuck Step is not cut short.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // pred is tested before the first frame, so a condition that already holds costs no Step.
    while (!pred()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      engine.Step(1);
    }
    return true;
  }
  HttpResult Fetch(const std::string& url, HttpOptions options = {}) {
    auto req = http.Get(url, options);
    // An ASSERT would not compile in a function that returns a value, so after a timeout the
    // failure is recorded and whatever result() holds is returned.
    EXPECT_TRUE(StepUntil([&] { return req->done(); })) << url;
    return req->result();
  }
};

TEST_F(Http, AnswersCarryStatusAndBody) {
  struct Case {
    const char* path;
    long status;
    const char* body;
    bool ok;
  };
  // A 404 is still a complete answer: error stays empty and the page's body is kept, and only ok()
  // turns false.
  for (const Case& c : {Case{"/hello", 200, "hello", true}, Case{"/missing", 404, "no such page", false}}) {
    HttpResult r = Fetch(server.Url(c.path));
    EXPECT_EQ(r.error, "") << c.path;
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.body, c.body) << c.path;
    EXPECT_EQ(r.ok(), c.ok) << c.path;
  }
}

TEST_F(Http, ResultIsHandedOverOnlyInAFrame) {
  auto req = http.Get(server.Url("/hello"));
  EXPECT_FALSE(req->done());
  // The worker has long finished, but nothing reaches the request between frames.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(req->done());
  ASSERT_TRUE(StepUntil([&] { return req->done(); }));
  EXPECT_EQ(req->result().body, "hello");
  EXPECT_EQ(http.pendingCount(), 0u);
}

TEST_F(Http, TimeOutIsATransportError) {
  HttpOptions o;
  // Far below the 10 s that StepUntil allows, so it is the client's own limit that ends the wait.
  o.timeoutSeconds = 0.3;
  HttpResult r = Fetch(server.Url("/slow"), o);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  // Status 0 means that no HTTP answer came, which sets a transport error apart from a 404.
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.ok());
}

TEST_F(Http, HttpsToAPlainServerFailsTheHandshake) {
  HttpResult r = Fetch(server.Url("/hello", "https"));
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.body, "");
}

TEST_F(Http, AnUntrustedCertificateIsRefused) {
  testing_support::LocalServer tls(testing_support::LocalServer::Tls::On);
  tls.Route("/hello", {200, "hello"});
  HttpResult r = Fetch(tls.Url("/hello"));
  EXPECT_NE(r.error.find("the server's certificate is not trusted"), std::string::npos) << r.error;
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.body, "");
  // No request counted means that the refusal came during the handshake, before the path was sent.
  EXPECT_EQ(tls.requests(), 0);
}

TEST_F(Http, TheCertificateAuthorityFileDecidesWhatIsTrusted) {
  testing_support::LocalServer trusted(testing_support::LocalServer::Tls::On);
  testing_support::LocalServer other(testing_support::LocalServer::Tls::On);
  trusted.Route("/hello", {200, "hello"});
  other.Route("/hello", {200, "hello"});
  // The client already exists, since the fixture looked it up, so the setting has to work when
  // made after that and before the fetch.
  engine.settings().Set("http_ca_file", trusted.certificateFile().string());
  HttpResult r = Fetch(trusted.Url("/hello"));
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body, "hello");
  // The file adds no blanket trust: a certificate it does not hold is still refused.
  r = Fetch(other.Url("/hello"));
  EXPECT_NE(r.error.find("the server's certificate is not trusted"), std::string::npos) << r.error;
  EXPECT_EQ(other.requests(), 0);
}

TEST_F(Http, BodyCapHoldsWithAndWithoutALengthHeader) {
  for (const char* path : {"/big", "/big-chunked"}) {
    HttpOptions small;
    small.maxBytes = 1000;
    HttpResult r = Fetch(server.Url(path), small);
    EXPECT_EQ(r.error, "the answer is longer than 1000 bytes") << path;
    EXPECT_EQ(r.body, "") << path;

    HttpOptions roomy;
    // Exactly the body's 65536 bytes: the cap is inclusive, while the 1000 above is exceeded and
    // the part already read is dropped.
    roomy.maxBytes = 64 * 1024;
    r = Fetch(server.Url(path), roomy);
    EXPECT_TRUE(r.ok()) << path << ": " << r.error;
    EXPECT_EQ(r.body.size(), 64u * 1024u) << path;
  }
}

TEST_F(Http, BytesMustBeAskedForAsBinary) {
  HttpResult text = Fetch(server.Url("/bytes"));
  EXPECT_EQ(text.error, "the answer is not UTF-8 text");
  HttpOptions o;
  o.binary = true;
  HttpResult bytes = Fetch(server.Url("/bytes"), o);
  ASSERT_TRUE(bytes.ok()) << bytes.error;
  EXPECT_EQ(bytes.body, std::string("\x89PNG\r\n\x1a\n\xff\xfe\x00\x01", 12));
}

TEST_F(Http, OnlyHttpAddressesAreFetched) {
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "127.0.0.1/hello", ""}) {
    auto req = http.Get(url);
    EXPECT_FALSE(req->done()) << url;  // refused, but still answered in a frame
    // One frame is enough, with no real time to wait, because a refusal needs no transfer.
    engine.Step(1);
    ASSERT_TRUE(req->done()) << url;
    EXPECT_EQ(req->result().error, "only http:// and https:// addresses are fetched") << url;
    EXPECT_EQ(req->result().body, "") << url;
  }
}

class Fetcher : public Component {
 public:
  std::string url;
  std::string got;
  int calls = 0;
  Routine FetchAndWait() {
    auto req = engine().GetSystem<HttpClient>().Get(url);
    // req and the lambda's reference to it stay valid across the wait because locals live in the
    // coroutine's frame.
    co_await platform::Until{[&] { return req->done(); }};
    got = std::to_string(req->result().status) + " " + req->result().body;
  }
};

TEST_F(Http, ARoutineAwaitsTheAnswer) {
  auto& f = engine.CreateObject("fetcher").AddComponent<Fetcher>();
  f.url = server.Url("/hello");
  f.StartRoutine(f.FetchAndWait());
  ASSERT_TRUE(StepUntil([&] { return !f.got.empty(); }));
  EXPECT_EQ(f.got, "200 hello");
}

TEST_F(Http, CallbackRunsOnceForALiveOwnerAndNeverForAGoneOne) {
  auto& stays = engine.CreateObject("stays").AddComponent<Fetcher>();
  auto& goes = engine.CreateObject("goes").AddComponent<Fetcher>();
  // The callback holds a bare pointer, so it is only valid while its owner lives; passing the same
  // component as owner is what makes the client drop it in time.
  auto count = [](Fetcher* f) { return [f](const HttpResult&) { ++f->calls; }; };
  auto a = http.Get(server.Url("/hello"), {}, &stays, count(&stays));
  auto b = http.Get(server.Url("/hello"), {}, &goes, count(&goes));
  platform::Destroy(goes.object());  // `goes` is freed at the end of this frame; its callback must not run
  ASSERT_TRUE(StepUntil([&] { return a->done(); }));
  engine.Step(3);
  EXPECT_EQ(stays.calls, 1);
  EXPECT_TRUE(b->done());
  EXPECT_EQ(b->result().error, "cancelled");
  EXPECT_EQ(http.pendingCount(), 0u);
}

TEST_F(Http, CancelEndsTheRequestAtOnce) {
  int calls = 0;
  // The owner stays alive, so a missing callback can only be due to Cancel().
  auto req = http.Get(server.Url("/slow"), {}, platform::Ref<platform::Object>(&engine.CreateObject("o")),
                      [&](const HttpResult&) { ++calls; });
  req->Cancel();
  EXPECT_TRUE(req->done());
  EXPECT_EQ(req->result().error, "cancelled");
  // Lets the held answer go after the cancel, so that a late arrival would be noticed in the
  // frames that follow.
  server.Release();
  engine.Step(5);
  EXPECT_EQ(calls, 0);
}

TEST_F(Http, EngineShutsDownWithARequestInFlight) {
  auto req = http.Get(server.Url("/slow"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the worker start the transfer
  enginePtr_.reset();  // must stop the worker without waiting for the answer
  // Shutdown leaves the request unanswered instead of completing it as cancelled.
  EXPECT_FALSE(req->done());
  req->Cancel();  // a request that outlives its engine is still safe to use
  EXPECT_TRUE(req->done());
}

}  // namespace
