/*
 * Runs one io_context on a background thread that its users share. The thread starts in the
 * constructor and runs posted work until the destructor stops the context.
 */
#include "backend/IoService.h"

#include <mutex>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>

#include "engine/Log.h"

namespace backend::detail {

// The work guard keeps run() from returning while nothing is queued.
struct IoService::Core {
    boost::asio::io_context context{1};
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work =
        boost::asio::make_work_guard(context);
};

std::shared_ptr<IoService> IoService::Shared() {
    static std::mutex mutex;
    // A weak pointer, so the service ends with its last user and a later call starts a new one.
    static std::weak_ptr<IoService> current;
    std::lock_guard lock(mutex);
    auto service = current.lock();
    if (!service) {
        service = std::make_shared<IoService>();
        current = service;
    }
    return service;
}

IoService::IoService() : core_(std::make_shared<Core>()) {
    thread_ = std::thread([core = core_] {
        for (;;) {
            try {
                core->context.run();
                return;
            } catch (const std::exception& e) {
                engine::log().error("backend IO thread: unhandled error: {}", e.what());
            }
        }
    });
}

boost::asio::io_context& IoService::Context() {
    return core_->context;
}

void IoService::Post(std::function<void()> fn) {
    boost::asio::post(core_->context, std::move(fn));
}

boost::asio::ssl::context& IoService::Tls() {
    // Built on first use, once even when several threads ask together.
    std::call_once(tlsOnce_, [this] {
        tls_ = std::make_unique<boost::asio::ssl::context>(boost::asio::ssl::context::tls_client);
        tls_->set_default_verify_paths();
        tls_->set_verify_mode(boost::asio::ssl::verify_peer);
    });
    return *tls_;
}

IoService::~IoService() {
    core_->work.reset();
    core_->context.stop();
    // The thread keeps the core alive; from the IO thread itself it can only be let go.
    if (InIoThread()) {
        thread_.detach();
    } else if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace backend::detail
