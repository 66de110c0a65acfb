#pragma once
// HTTP and HTTPS GET, for the boot's server-status check and downloads.
//
// Requests run on the engine's web IO thread. Nothing throws: a failure before a response
// (bad URL, refused connection, TLS failure, time-out) comes back with status 0 and an error
// text; any HTTP status that arrived is a response, error statuses included. HTTPS verifies the
// server's certificate and name against the system's trust store.
//
// Why this IO thread and HTTP code sit beside the backend's: the engine is the floor below the
// backend and cannot reach its IO service, and these GETs go to any host (status checks,
// downloads) with redirects and size caps, where the backend's transport talks to the game
// server only. One shared service would mean moving the backend's service and TLS context down
// into the engine; one more thread, asleep between requests, costs less than that move. The two
// share no state.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Task.h"

namespace engine {

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

struct WebRequest {
    std::string url;
    WebHeaders headers;
    // For the whole request (redirects included).
    double timeoutSeconds = 10.0;
    int maxRedirects = 5;
    std::size_t maxBodyBytes = 256u * 1024u * 1024u;
};

struct WebResponse {
    int status = 0;  // 0 when no response arrived
    std::string body;
    WebHeaders headers;
    std::string error;  // empty when a response arrived
    std::string url;    // the URL that answered (after redirects); its query may hold a key

    bool IsNetworkError() const { return !error.empty(); }
    bool IsHttpError() const { return error.empty() && status >= 400; }
    bool IsSuccess() const { return error.empty() && status >= 200 && status < 300; }
    // The first header of that name, compared without case; "" when absent.
    std::string Header(std::string_view name) const;
};

class Web {
  public:
    // Completes (never faults) when the request ends; an awaiter resumes on the main thread.
    static Task<WebResponse> Get(WebRequest request);
    static Task<WebResponse> Get(std::string url, WebHeaders headers = {},
                                 double timeoutSeconds = 10.0);
    // Calls done once, on the web IO thread; what done throws is logged.
    static void Fetch(WebRequest request, std::function<void(WebResponse)> done);
    // Runs the request on the calling thread (never the main thread: it blocks).
    static WebResponse GetBlocking(const WebRequest& request);
};

}  // namespace engine
