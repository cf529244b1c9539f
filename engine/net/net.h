#pragma once
// The web request module: GET requests on a transfer thread, results on the main thread.
#include "engine/net/reachability.h"
#include "engine/net/web_request.h"
#include "engine/net/web_requests.h"
