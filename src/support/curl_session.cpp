/*
 * Holds the libcurl helpers shared by transfers: a one-time global set-up, a progress callback
 * that aborts on a cancel flag, and the choice of error text.
 */
#include "support/curl_session.h"

#include <atomic>
#include <mutex>

void EnsureCurl()
{
    static std::once_flag once;
    // std::call_once makes other threads that arrive at the same time wait until the set-up has
    // finished.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

int CurlCancelCallback(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* flag = static_cast<const std::atomic<bool>*>(cancel);
    return flag && flag->load() ? 1 : 0;
}

QString CurlDetail(CURLcode code, const char* errorBuffer)
{
    return errorBuffer && errorBuffer[0] ? QString::fromLocal8Bit(errorBuffer)
                                         : QString::fromLatin1(curl_easy_strerror(code));
}
