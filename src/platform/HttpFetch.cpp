/*
 * Downloads one address into a file with libcurl. FetchToFile opens the file, parses the address,
 * configures a fresh easy handle and runs one transfer. During that transfer, WriteBody writes
 * body chunks into the descriptor through TTransfer, and AddExtraCA adds the extra CA file. Two
 * file-level settings, the extra CA path and the total timeout, are read at each call. After the
 * transfer, the status is checked first, then a write error, then libcurl's result, so a non-200
 * reply is reported as a status even though it aborted the transfer.
 */
#include "HttpFetch.h"

#include "Exceptions.h"

#include <cerrno>
#include <cstring>
#include <curl/curl.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <openssl/ssl.h>
#include <unistd.h>

namespace {

std::string GExtraCAFile;
// Zero, passed as CURLOPT_TIMEOUT_MS, means libcurl puts no bound on the whole request.
long GTotalTimeout = 0;

constexpr long ConnectTimeout = 3000; // ms

struct TTransfer {
    CURL *Handle = nullptr;
    int File = -1;
    long Status = 0;    // set when a status other than 200 stopped the body
    int WriteError = 0; // errno of a failed write into the file
};

size_t WriteBody(char *data, size_t, size_t size, void *user)
{
    auto &transfer = *static_cast<TTransfer *>(user);
    long status = 0;
    // The code is read at each body chunk; the first chunk of a non-200 reply stops the transfer,
    // so that reply never reaches the file.
    curl_easy_getinfo(transfer.Handle, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        transfer.Status = status;
        return 0; // aborts the transfer before anything reaches the file
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(transfer.File, data + done, size - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            // Returning less than size makes libcurl fail the transfer with a write error; the
            // errno kept here is then reported instead of libcurl's text.
            transfer.WriteError = errno;
            return 0;
        }
        done += static_cast<size_t>(put);
    }
    return size;
}

// Runs after libcurl has loaded the system's CA store into the context.
CURLcode AddExtraCA(CURL *, void *sslContext, void *path)
{
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslContext));
    // X509_STORE_load_file returns 1 on success; any other result fails the TLS setup with the
    // bad-CA-file code.
    return X509_STORE_load_file(store, static_cast<const char *>(path)) == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

struct TCurlDeleter {
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
struct TUrlDeleter {
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};

class TFileHandle {
  public:
    explicit TFileHandle(int handle) : FHandle(handle) {}
    ~TFileHandle()
    {
        if (FHandle >= 0)
            ::close(FHandle);
    }
    TFileHandle(const TFileHandle &) = delete;
    TFileHandle &operator=(const TFileHandle &) = delete;
    int Get() const { return FHandle; }
    void Close()
    {
        const int handle = FHandle;
        // The handle is cleared before closing, so the destructor, which runs while the raised
        // exception unwinds, does not close it again.
        FHandle = -1;
        if (::close(handle) != 0)
            RaiseInOutError(errno);
    }

  private:
    int FHandle;
};

void Check(CURLcode code)
{
    if (code != CURLE_OK)
        throw Exception(curl_easy_strerror(code));
}

} // namespace

void SetFetchExtraCAFile(const std::string &path)
{
    GExtraCAFile = path;
}

void SetFetchTotalTimeout(long milliseconds)
{
    GTotalTimeout = milliseconds;
}

void FetchToFile(const std::string &address, const std::string &fileName)
{
    // TFileHandle closes the descriptor on every exit, including each throw below; only the normal
    // path calls Close, which reports a failed close.
    TFileHandle file(::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.Get() < 0)
        throw EInOutError("Unable to create file \"" + fileName + "\": " + std::strerror(errno));

    static std::once_flag initialised;
    // curl_global_init runs once per process, before the first handle is made.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    // Parsed here without guessing a scheme: libcurl would otherwise take an
    // address such as "unknown" for a host name and go looking for it.
    std::unique_ptr<CURLU, TUrlDeleter> url(curl_url());
    if (!url)
        throw Exception(OutOfMemoryText);
    if (const CURLUcode code = curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0); code != CURLUE_OK)
        throw Exception(std::string(curl_url_strerror(code)) + ": \"" + address + "\"");

    std::unique_ptr<CURL, TCurlDeleter> handle(curl_easy_init());
    if (!handle)
        throw Exception(OutOfMemoryText);
    CURL *curl = handle.get();
    TTransfer transfer{curl, file.Get()};
    char errorText[CURL_ERROR_SIZE] = "";
    // The local copy keeps the path's text alive through the transfer, because libcurl stores only
    // the pointer given as CURLOPT_SSL_CTX_DATA.
    const std::string extraCA = GExtraCAFile;

    Check(curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText));
    Check(curl_easy_setopt(curl, CURLOPT_CURLU, url.get()));
    Check(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https"));
    Check(curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L));
    // With redirects not followed, a 3xx reply reaches the status check and raises.
    Check(curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L));
    Check(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeout));
    Check(curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, GTotalTimeout));
    Check(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L));
    Check(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L));
    // A client of its own: no proxy taken from the environment.
    Check(curl_easy_setopt(curl, CURLOPT_PROXY, ""));
    Check(curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L));
    // NOSIGNAL stops libcurl from using signals for its timeouts.
    Check(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L));
    Check(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody));
    Check(curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer));
    if (!extraCA.empty()) {
        Check(curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, AddExtraCA));
        Check(curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, const_cast<char *>(extraCA.c_str())));
    }

    const CURLcode result = curl_easy_perform(curl);
    // The status WriteBody recorded covers an aborted transfer, whose result is a write error;
    // after a success, the final code is read from the handle.
    long status = transfer.Status;
    if (result == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // A status of 0 means no reply arrived, so libcurl's result below reports the failure.
    if (status != 0 && status != 200)
        throw Exception("Unexpected response status code: " + std::to_string(status));
    if (transfer.WriteError != 0)
        RaiseInOutError(transfer.WriteError);
    if (result != CURLE_OK)
        throw Exception(errorText[0] ? errorText : curl_easy_strerror(result));
    // An explicit close lets a failed close raise EInOutError instead of passing silently in the
    // destructor.
    file.Close();
}
