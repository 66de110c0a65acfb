#pragma once
// Stand-in for the store's rating plug-in: it is asked to open the rating page of one store
// edition (by its name) for a package id, and answers success or failure with a text on the main
// thread (posted through the main-thread queue), as the real plug-in does. What it answers is set
// by SetResult; by default it fails. Off Android nothing is opened; every request is recorded.
// Thread-safety: call from the main thread; the events are raised there.
#include <string>
#include <vector>

#include "engine/Event.h"

namespace platform {

class StoreRating {
  public:
    struct Request {
        std::string store;
        std::string packageId;
        bool operator==(const Request&) const = default;
    };

    static void OpenRatingPage(const std::string& store, const std::string& packageId);

    static engine::Event<const std::string&>& RatingSucceeded();  // the plug-in's result text
    static engine::Event<const std::string&>& RatingFailed();     // the plug-in's error text

    static void SetResult(bool succeeds, std::string text);
    static std::vector<Request> Requests();
    static void Reset();  // default answer, no requests; subscribers stay
};

}  // namespace platform
