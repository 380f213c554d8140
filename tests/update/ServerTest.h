#pragma once
// The fixture of the fetch and update-check tests: a temporary work folder with
// a served folder "www" and a home folder with "downloads", certificates made
// for the test, a TLS server started on demand, HOME pointed at the home folder
// and a bound on every request. All of it is undone at the end of the test.

#include "HttpFetch.h"
#include "HttpsTestServer.h"
#include "TapeImageBuilder.h"
#include "TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

inline bool Exists(const std::string &path)
{
    return std::filesystem::exists(path);
}

// Sets an environment variable for the life of the object.
class TEnvSetting {
  public:
    TEnvSetting(const char *name, const std::string &value) : FName(name)
    {
        if (const char *old = std::getenv(name))
            FOld = old;
        setenv(name, value.c_str(), 1);
    }
    ~TEnvSetting()
    {
        if (FOld)
            setenv(FName, FOld->c_str(), 1);
        else
            unsetenv(FName);
    }
    TEnvSetting(const TEnvSetting &) = delete;
    TEnvSetting &operator=(const TEnvSetting &) = delete;

  private:
    const char *FName;
    std::optional<std::string> FOld;
};

class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::filesystem::create_directories(Www());
        std::filesystem::create_directories(Downloads());
        FCertificates = testserver::MakeCertificates(FWork.Path());
        SetFetchExtraCAFile(FCertificates.CAFile);
        SetFetchTotalTimeout(10000); // no test may hang on a silent server
    }

    void TearDown() override
    {
        SetFetchExtraCAFile("");
        SetFetchTotalTimeout(0);
    }

    // The server, started at the first use with the redirect and statuses below.
    testserver::TTestServer &Server()
    {
        if (!FServer)
            FServer = StartServer(FCertificates, "server");
        return *FServer;
    }

    std::unique_ptr<testserver::TTestServer> StartServer(const testserver::TCertificates &certificates,
                                                         const std::string &name)
    {
        const std::string dir = FWork.File(name);
        std::filesystem::create_directories(dir);
        testserver::TServerOptions options;
        options.Root = Www();
        options.CertFile = certificates.CertFile;
        options.KeyFile = certificates.KeyFile;
        options.Redirects = {{"/x-dist/moved.txt", "/x-dist/Kelvador.txt"}};
        options.Statuses = {{"/x-dist/broken.txt", 500}};
        return std::make_unique<testserver::TTestServer>(dir, options);
    }

    std::string Www() const { return FWork.File("www"); }
    std::string Home() const { return FWork.File("home"); }
    std::string Downloads() const { return Home() + "/downloads"; }

    tapeimage::TempDir FWork;
    TEnvSetting FHome{"HOME", FWork.File("home")};
    testserver::TCertificates FCertificates;
    std::unique_ptr<testserver::TTestServer> FServer;
};
