#pragma once

#include "engine/core/object.h"

namespace noxa {

class NetworkManager;

/// Adds the scripts' plain web requests to the network manager's statics: `HttpGet`, `HttpPost` (a GET too),
/// `HttpPostData`, the form of `PreparePost` to `BeginPost`, and `PostFile`.
///
/// Each runs as a routine of the manager and ends with `callback(text, error)`, where no error is nil; for `PostFile`
/// it is the empty text. A request that outlives the manager never calls back.
void DescribeScriptRequests(TypeBuilder<NetworkManager>& type);

}  // namespace noxa
