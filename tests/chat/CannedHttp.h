/*
 * One background thread accepts a connection, reads one request, records it, replies and closes,
 * then accepts the next. The test thread sets the reply with Answer and reads the records through
 * Targets and Bodies. The reply and both record lists are shared under one mutex, while an atomic
 * flag ends the loop. The destructor sets that flag before it connects, so the woken thread sees
 * it and can be joined.
 */
#pragma once
// A loopback HTTP listener that answers every request with one fixed status and body, and keeps
// the request targets: for the clan calls' replies the stand-in server never gives.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast.hpp>

namespace forest::chattest {

class CannedHttp {
  public:
    // Port 0 lets the system pick a free port, which Port() reads back.
    CannedHttp() : acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        // Started in the body, once the members declared after thread_ exist, since Serve uses
        // them.
        thread_ = std::thread([this] { Serve(); });
    }
    ~CannedHttp() {
        stop_ = true;
        boost::system::error_code ec;
        // Wake the blocking accept with one last connection.
        boost::asio::ip::tcp::socket poke(io_);
        poke.connect({boost::asio::ip::make_address("127.0.0.1"), Port()}, ec);
        thread_.join();
    }
    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
    void Answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    // Entries are the method, a space and the target, as in "GET /x", and match Bodies() index by
    // index.
    std::vector<std::string> Targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }
    std::vector<std::string> Bodies() const {
        std::lock_guard lock(mutex_);
        return bodies_;
    }

  private:
    void Serve() {
        namespace http = boost::beast::http;
        while (!stop_) {
            boost::asio::ip::tcp::socket socket(io_);
            boost::system::error_code ec;
            acceptor_.accept(socket, ec);
            if (ec || stop_) continue;
            boost::beast::flat_buffer buffer;
            http::request<http::string_body> req;
            http::read(socket, buffer, req, ec);
            if (ec) continue;
            http::response<http::string_body> res;
            {
                // The request is recorded before the reply is written, so a client holding its
                // reply already finds its entry here.
                std::lock_guard lock(mutex_);
                targets_.emplace_back(req.method_string().data(), req.method_string().size());
                targets_.back() += " " + std::string(req.target().data(), req.target().size());
                bodies_.push_back(req.body());
                res.result(status_);
                res.body() = body_;
            }
            res.set(http::field::content_type, "application/json");
            res.keep_alive(false);
            res.prepare_payload();
            http::write(socket, res, ec);
            socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
        }
    }

    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    int status_ = 200;
    std::string body_ = "{}";
    std::vector<std::string> targets_, bodies_;
};

}  // namespace forest::chattest
