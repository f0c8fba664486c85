#pragma once

#include <QString>

#include <curl/curl.h>

// What the mail and the update check share of libcurl.

// libcurl's global set-up: once for the whole program, before the first handle, whichever
// worker thread comes first.
void EnsureCurl();

// A CURLOPT_XFERINFOFUNCTION that ends the transfer (CURLE_ABORTED_BY_CALLBACK) once the
// std::atomic<bool> given as CURLOPT_XFERINFODATA is set; a null pointer never cancels.
int CurlCancelCallback(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

// What libcurl said about a failed transfer: its error buffer, else the text of the code.
QString CurlDetail(CURLcode code, const char* errorBuffer);
