/*
 * Runs an HTTP or HTTPS server on a background thread and answers GET requests from a table of
 * canned replies. The constructor makes a certificate if TLS is on, installs one handler for every
 * path, binds a port and returns once the listener runs. Each request goes through Answer, which
 * counts it, looks up its reply and may block until Release or destruction. The route, header and
 * hit maps and the two wake-up flags are shared between test and server threads under mutex_.
 */
#include "platform/local_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

namespace testing_support {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* x) const { X509_free(x); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate is passed as both issuer and subject because it signs itself.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext || X509_add_ext(cert, ext, -1) != 1) throw std::runtime_error("certificate extension");
  // X509_add_ext stores a copy, so the extension made here still has to be freed.
  X509_EXTENSION_free(ext);
}

// A self-signed certificate for 127.0.0.1, valid for an hour around now.
Cert MakeCertificate(EVP_PKEY* key) {
  Cert cert(X509_new());
  if (!cert) throw std::runtime_error("X509_new");
  // The version field counts from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  // The mask keeps the low 31 bits of the clock, so the serial number is never negative and fits a
  // long of any size.
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(std::chrono::system_clock::now()
                                                                             .time_since_epoch()
                                                                             .count() & 0x7fffffff));
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                             0);
  // This copies the name, so it has to follow the CN entry; equal issuer and subject make the
  // certificate self-issued.
  X509_set_issuer_name(cert.get(), name);
  AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1");
  // The signature covers all the fields above, so signing comes last.
  if (X509_sign(cert.get(), key, EVP_sha256()) <= 0) throw std::runtime_error("X509_sign");
  return cert;
}

void WritePem(X509* cert, const std::filesystem::path& file) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char* data = nullptr;
  // data points into the BIO's own buffer, so the file is written before BIO_free.
  long len = BIO_get_mem_data(bio, &data);
  std::ofstream(file, std::ios::binary).write(data, len);
  BIO_free(bio);
}

}  // namespace

LocalServer::LocalServer(Tls tls) : tls_(tls == Tls::On) {
  if (tls_) {
    Key key(EVP_EC_gen("P-256"));
    if (!key) throw std::runtime_error("EVP_EC_gen");
    Cert cert = MakeCertificate(key.get());
    certificateFile_ = dir_.path() / "server.pem";
    WritePem(cert.get(), certificateFile_);
    server_ = std::make_unique<httplib::SSLServer>(cert.get(), key.get());  // the server keeps its own references
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  if (!server_->is_valid()) throw std::runtime_error("the test server could not be set up");
  // One request per connection: a connection the client keeps open would hold the server's stop for seconds.
  server_->set_keep_alive_max_count(1);
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    ++requests_;
    // Answer has released mutex_ when it returns; the lock below would otherwise deadlock, as the
    // mutex is not recursive.
    Reply reply = Answer(req.path);
    res.status = reply.status;
    {
      std::lock_guard lock(mutex_);
      for (const auto& [name, value] : headers_[req.path]) res.set_header(name, value);
    }
    if (reply.chunked) {
      // The provider runs after this handler has returned, so the lambda shares ownership of the
      // body.
      auto body = std::make_shared<std::string>(std::move(reply.body));
      res.set_chunked_content_provider("text/plain", [body](std::size_t offset, httplib::DataSink& sink) {
        // A body of 10000 bytes goes out as 4096, 4096 and 1808; the call at offset 10000 then
        // ends the stream. An empty body ends at once.
        if (offset < body->size()) {
          std::size_t n = std::min<std::size_t>(4096, body->size() - offset);
          return sink.write(body->data() + offset, n);
        }
        sink.done();
        return true;
      });
    } else {
      res.set_content(reply.body, "text/plain");
    }
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("bind on 127.0.0.1");
  listener_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop asked for before the listener runs would be lost.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
  {
    // Waiting handlers are woken before the stop, since the listener can't finish, nor the join
    // return, while one is still blocked in Answer.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  server_->stop();
  listener_.join();
}

void LocalServer::Route(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(reply);
}

void LocalServer::Headers(const std::string& path, std::map<std::string, std::string> headers) {
  std::lock_guard lock(mutex_);
  headers_[path] = std::move(headers);
}

void LocalServer::Release() {
  {
    std::lock_guard lock(mutex_);
    // The flag is never cleared, so later requests for waiting replies pass straight through.
    released_ = true;
  }
  cv_.notify_all();
}

int LocalServer::requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

LocalServer::Reply LocalServer::Answer(const std::string& path) {
  std::unique_lock lock(mutex_);
  // Counted before the lookup and the wait, so unknown paths count too and a test can see a
  // request that is still held.
  ++hits_[path];
  auto it = routes_.find(path);
  if (it == routes_.end()) return {404, "not found"};
  // A copy, because the wait gives up the mutex and Route may replace the entry meanwhile.
  Reply reply = it->second;
  if (reply.waitForRelease) cv_.wait(lock, [this] { return released_ || stopping_; });
  return reply;
}

}  // namespace testing_support
