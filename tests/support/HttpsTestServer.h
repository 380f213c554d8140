#pragma once
// A real HTTP(S) server on 127.0.0.1 for the fetch and update-check tests:
// certificates made with the openssl command, a python3 server process started
// on a free port and killed when the object goes.

#include <string>
#include <utility>
#include <vector>

namespace testserver {

struct TCertificates {
    std::string CAFile;   // PEM of the CA that signed the server certificate
    std::string CertFile; // server certificate
    std::string KeyFile;  // its key
};

// Makes a fresh CA and a server certificate for subjectAltName (openssl's
// notation) in folder. Throws std::runtime_error when openssl fails.
TCertificates MakeCertificates(const std::string &folder,
                               const std::string &subjectAltName = "IP:127.0.0.1,DNS:localhost");

struct TServerOptions {
    std::string Root;                                           // folder whose files are served
    std::string CertFile, KeyFile;                              // TLS when both are set, plain HTTP otherwise
    std::vector<std::pair<std::string, std::string>> Redirects; // path -> Location (302)
    std::vector<std::pair<std::string, int>> Statuses;          // path -> status
};

class TTestServer {
  public:
    // Starts the server with its working files in workDir and waits (at most
    // 15 s) until it listens. Throws std::runtime_error when it does not.
    TTestServer(const std::string &workDir, const TServerOptions &options);
    ~TTestServer();
    TTestServer(const TTestServer &) = delete;
    TTestServer &operator=(const TTestServer &) = delete;

    int Port() const { return FPort; }
    // "https://127.0.0.1:<port>" + path (http for a plain server).
    std::string Url(const std::string &path) const;
    // What the server saw so far: "connect" per connection, "GET <path>" per request.
    std::vector<std::string> Log() const;
    // The requests alone.
    std::vector<std::string> Requests() const;

  private:
    void Stop();

    std::string FLogFile;
    bool FSecure;
    int FPid = -1;
    int FPort = 0;
};

} // namespace testserver
