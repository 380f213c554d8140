/*
 * Tests FetchToFile, which downloads an http or https address into a local file, against the
 * fixture's TLS test server and a plain one. Each test checks three things after the call: the
 * error message, what is left in the target file, and what the server logged. A failed fetch must
 * leave the target empty. A bad scheme, a missing folder or a refused handshake must send no
 * request at all. The local helpers make binary bodies, find a closed port and turn a thrown
 * Exception into its message.
 */
#include "HttpFetch.h"
#include "Exceptions.h"
#include "ServerTest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using FetchTest = ServerTest;

std::string Binary(size_t size)
{
    // Byte i is (i*7 + i/256) & 0xFF, so byte 0 is a NUL. A body that is cut at a zero byte, or
    // run through a text-only path, then fails the comparison.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

// A port on 127.0.0.1 on which nobody listens.
int ClosedPort()
{
    const int handle = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays 0 from the value-initialisation, so bind lets the system pick a free port,
    // and getsockname reads that port back. Closing the socket then leaves that port with no
    // listener.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(handle, reinterpret_cast<sockaddr *>(&address), length);
    getsockname(handle, reinterpret_cast<sockaddr *>(&address), &length);
    close(handle);
    return ntohs(address.sin_port);
}

std::string FetchError(const std::string &address, const std::string &file)
{
    // Collapses both outcomes into one string, so a test can compare the thrown message, or "no
    // error", in a single expectation.
    try {
        FetchToFile(address, file);
    } catch (const Exception &error) {
        return error.Message();
    }
    return "no error";
}

} // namespace

TEST_F(FetchTest, Status200WritesTheWholeBodyOverAnOlderFile)
{
    const std::string body = Binary(300000);
    std::filesystem::create_directories(Www() + "/x-dist");
    Put(Www() + "/x-dist/big.zip", body);
    const std::string file = Downloads() + "/big.zip";
    // The stale file is 400000 bytes, longer than the 300000-byte body, so the fetch must truncate
    // it and not just overwrite its start.
    Put(file, std::string(400000, 'x'));

    FetchToFile(Server().Url("/x-dist/big.zip"), file);
    EXPECT_TRUE(ReadAll(file) == body);
    EXPECT_EQ(Server().Requests(), (std::vector<std::string>{"GET /x-dist/big.zip"}));
}

TEST_F(FetchTest, PlainHttpIsAccepted)
{
    Put(Www() + "/plain.txt", "plain");
    // Only Root is set and no certificate files are given, unlike StartServer in the fixture.
    testserver::TServerOptions options;
    options.Root = Www();
    std::filesystem::create_directories(FWork.File("plain"));
    testserver::TTestServer plain(FWork.File("plain"), options);
    FetchToFile(plain.Url("/plain.txt"), Downloads() + "/plain.txt");
    EXPECT_EQ(ReadAll(Downloads() + "/plain.txt"), "plain");
}

TEST_F(FetchTest, AnyOtherStatusFailsAndWritesNothing)
{
    std::filesystem::create_directories(Www() + "/x-dist");
    Put(Www() + "/x-dist/Kelvador.txt", "[Kelvador]\n");
    Put(Www() + "/x-dist/broken.txt", "the file exists, the status decides");
    const std::pair<const char *, int> cases[] = {
        {"/x-dist/missing.txt", 404}, // with an error page as body
        {"/x-dist/moved.txt", 302},   // never followed
        {"/x-dist/broken.txt", 500},
    };
    const std::string file = Downloads() + "/out";
    size_t requests = 0;
    // The file is reset to "old" before each case, so an empty read afterwards proves that this
    // particular failure emptied it. The 302 case is redirected by the fixture to Kelvador.txt,
    // yet exactly one request is logged, so the redirect is not followed.
    for (const auto &[path, status] : cases) {
        Put(file, "old");
        EXPECT_EQ(FetchError(Server().Url(path), file), "Unexpected response status code: " + std::to_string(status));
        EXPECT_EQ(ReadAll(file), "") << path;
        EXPECT_EQ(Server().Requests().size(), ++requests) << path;
        EXPECT_EQ(Server().Requests().back(), std::string("GET ") + path);
    }
}

TEST_F(FetchTest, AddressesOtherThanHttpOrHttpsSendNothing)
{
    Server();
    const std::string port = std::to_string(Server().Port());
    const std::string file = Downloads() + "/out";
    // Each expected text is searched for inside the message, not compared in full. "unknown" must
    // be reported as itself and not treated as a host to connect to.
    const std::pair<std::string, std::string> cases[] = {
        {"ftp://127.0.0.1:" + port + "/x", "\"ftp\" not supported"},
        {"gopher://127.0.0.1:" + port + "/", "\"gopher\" not supported"},
        {"file:///etc/hostname", "\"file\" not supported"},
        {"unknown", "\"unknown\""}, // not taken for a host name
        {"", "\"\""},
    };
    for (const auto &[address, text] : cases) {
        Put(file, "old");
        const std::string error = FetchError(address, file);
        EXPECT_NE(error.find(text), std::string::npos) << error;
        EXPECT_EQ(ReadAll(file), "") << address;
    }
    // An empty log shows that none of the addresses even opened a connection to the server.
    EXPECT_TRUE(Server().Log().empty());
}

TEST_F(FetchTest, CertificateNotTrustedOrForAnotherHostFails)
{
    Put(Www() + "/a.txt", "secret");
    const std::string file = Downloads() + "/a.txt";

    // Our test CA is not in the system's store.
    SetFetchExtraCAFile("");
    // The handshake fails before any HTTP request, so the request list stays empty.
    EXPECT_NE(FetchError(Server().Url("/a.txt"), file).find("SSL certificate problem"), std::string::npos);
    EXPECT_EQ(ReadAll(file), "");
    EXPECT_TRUE(Server().Requests().empty());

    // Trusted CA, but the certificate names another host.
    std::filesystem::create_directories(FWork.File("other"));
    const auto other = testserver::MakeCertificates(FWork.File("other"), "DNS:elsewhere.invalid");
    SetFetchExtraCAFile(other.CAFile);
    const auto wrongName = StartServer(other, "wrongname");
    EXPECT_NE(FetchError(wrongName->Url("/a.txt"), file).find("127.0.0.1"), std::string::npos);
    EXPECT_EQ(ReadAll(file), "");
    EXPECT_TRUE(wrongName->Requests().empty());
    EXPECT_FALSE(wrongName->Log().empty()); // it was reached, and refused
}

TEST_F(FetchTest, ConnectionRefusedGivesTheNetworkError)
{
    const std::string port = std::to_string(ClosedPort());
    const std::string error = FetchError("https://127.0.0.1:" + port + "/x-dist/Kelvador.txt", Downloads() + "/out");
    EXPECT_NE(error.find("Failed to connect to 127.0.0.1 port " + port), std::string::npos) << error;
}

TEST_F(FetchTest, FileThatCannotBeCreatedNamesThePathAndSendsNothing)
{
    Put(Www() + "/a.txt", "a");
    // The fixture creates "downloads" in lower case, so this capitalised folder does not exist and
    // opening the file fails with ENOENT before the address is contacted.
    const std::string file = Home() + "/Downloads/a.txt";
    try {
        FetchToFile(Server().Url("/a.txt"), file);
        FAIL() << "no error";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.Message(), "Unable to create file \"" + file + "\": No such file or directory");
    }
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(Server().Log().empty());
}
