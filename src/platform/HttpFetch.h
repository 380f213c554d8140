#pragma once
// Fetches an address into a local file: one GET over http or https, with a
// client of its own that is closed after the request.
//
// The file is created, or emptied, before anything is sent; when that fails
// EInOutError names the path and the system's reason and no request is made.
// Only status 200 counts: its body is written into the file. Any other status,
// redirects included (they are never followed), raises Exception with
// "Unexpected response status code: %d" before any of the body is written.
// A connection attempt gives up after 3,000 ms. TLS certificates and host
// names are always verified against the system's CA store. Network and TLS
// failures raise Exception with the network layer's error text.

#include <string>

void FetchToFile(const std::string &address, const std::string &fileName);

// For tests: a PEM file of CA certificates trusted in addition to the system's
// store (empty for none). There is deliberately no environment variable for it.
void SetFetchExtraCAFile(const std::string &path);

// For tests: a bound in milliseconds on a whole request (0, the default, for
// none), so that a test can never hang on a server that stops answering.
void SetFetchTotalTimeout(long milliseconds);
