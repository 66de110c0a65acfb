// Load on the stand-in server: clients in relayed pairs, each sending match data at a fixed rate
// to its partner, over loopback. Prints the delivery latency (p50, p99), what was delivered, and
// the server's resident memory before, at the peak and after every client left, beside the
// targets. The default run is short; `--clients 5000 --seconds 10` gives the full figure.
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <nlohmann/json.hpp>

#include "testkit/server/ServerUtil.h"
#include "testkit/server/StandInServer.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Looks for the line that starts with `VmRSS:`; substr(6) drops the six characters of the label,
// and stol skips the padding and stops at the unit, so `VmRSS:   51200 kB` gives 51200. Without
// such a line the result is -1.
long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// Takes only the first number in the file, the one-minute average. If the file cannot be read the
// extraction leaves `one` alone and -1 is returned.
double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double one = -1;
    in >> one;
    return one;
}

// User and system CPU time of the whole process so far, in seconds.
std::pair<double, double> CpuSeconds() {
    rusage u{};
    // RUSAGE_SELF adds up all threads of the process, so the server's work and the load clients'
    // work come out as one sum.
    getrusage(RUSAGE_SELF, &u);
    const auto sec = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {sec(u.ru_utime), sec(u.ru_stime)};
}

// Steady clock time has no calendar meaning and is only good for differences. Sender and receiver
// live in this one process, so a stamp from one can be subtracted from the other's clock.
std::int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
        .count();
}

// Shared by every client on all load threads and polled by main while they run, hence the atomics.
// `sent` counts match data only, but `failed` counts any failed write, requests included.
struct Stats {
    std::atomic<long> sent{0}, received{0}, failed{0};
};

// One client: connects, then (once paired) sends its stamp every period and records what
// its partner's stamps took to arrive.
class LoadClient : public std::enable_shared_from_this<LoadClient> {
  public:
    // The timer takes the stream's executor, and each context is run by a single thread. A
    // client's handlers therefore never overlap, which is why its queue, buffer and latencies have
    // no lock.
    LoadClient(asio::io_context& ioc, Stats& stats)
        : ws_(ioc), timer_(ws_.get_executor()), stats_(stats) {}

    // Reports through `done` once: false if the TCP connect fails, otherwise the result of the
    // WebSocket handshake. The call comes on a load thread, so what `done` touches must allow for
    // that.
    void Connect(std::uint16_t port, const std::string& token, std::function<void(bool)> done) {
        // Each handler holds a shared pointer to the client, so the client outlives its pending
        // operations. This needs the client to be owned by a shared_ptr before the call.
        auto self = shared_from_this();
        beast::get_lowest_layer(ws_).async_connect(
            tcp::endpoint(asio::ip::make_address("127.0.0.1"), port),
            [self, token, done](beast::error_code ec) {
                if (ec) return done(false);
                // As the game's client does: small frames are not held for an ack.
                beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ec);
                self->ws_.async_handshake("127.0.0.1", "/ws?status=false&token=" + token,
                                          [self, done](beast::error_code ec) {
                                              // The read loop starts before success is reported,
                                              // so a read is already waiting when the caller goes
                                              // on to send a request.
                                              if (!ec) self->Read();
                                              done(!ec);
                                          });
            });
    }

    // Sends a request and calls back with the first reply that carries the cid.
    void Request(json msg, std::function<void(const json&)> reply) {
        // Callers are on other threads; posting moves the work to the client's own thread, the
        // only one that may touch the reply slot and the queue. The lambda is mutable so that the
        // callback can be moved out of it.
        asio::post(ws_.get_executor(), [self = shared_from_this(), msg = std::move(msg),
                                        reply = std::move(reply)]() mutable {
            // There is a single reply slot, so a client can have one request outstanding; a second
            // would replace the waiting callback. The pairing below makes one request per client.
            self->pendingReply_ = std::move(reply);
            self->Send(msg.dump());
        });
    }

    void StartSending(std::string matchId, std::chrono::milliseconds period,
                      Clock::time_point end) {
        asio::post(ws_.get_executor(), [self = shared_from_this(), matchId, period, end] {
            self->matchId_ = matchId;
            self->period_ = period;
            self->end_ = end;
            // A random first delay spreads the clients over one period. At a period of 100 ms the
            // offsets are 0 to 99 ms; without them all clients would send in the same instant, and
            // the latency would measure that burst.
            self->next_ = Clock::now() + std::chrono::milliseconds(std::rand() % period.count());
            self->Tick();
        });
    }

    // Read once the load threads have stopped.
    const std::vector<double>& LatenciesMs() const { return latencyMs_; }

    // Posted so that the timer and socket are touched on their own thread. Cancelling ends the
    // sending chain, and shutting the socket makes the pending read complete with an error, which
    // ends the read loop. The handlers then let go of the client.
    void Close() {
        asio::post(ws_.get_executor(), [self = shared_from_this()] {
            beast::error_code ignored;
            self->timer_.cancel();
            beast::get_lowest_layer(self->ws_).socket().shutdown(tcp::socket::shutdown_both,
                                                                 ignored);
            beast::get_lowest_layer(self->ws_).close();
        });
    }

  private:
    void Tick() {
        // The end is tested when the timer is armed, not when it fires, so a wait begun before the
        // end still sends its message.
        if (Clock::now() >= end_) return;
        timer_.expires_at(next_);
        timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec) return;
            // The next due time is counted from the last due time, not from now, so late handlers
            // do not lower the rate. A tick due at 100 ms that runs at 130 ms is still followed by
            // one due at 200 ms.
            self->next_ += self->period_;
            // Written as text: the load side should spend its time on the wire, not in JSON.
            const std::string stamp = std::to_string(NowMicros());
            self->Send(R"({"match_data_send":{"match_id":")" + self->matchId_ +
                       R"(","op_code":"1","data":")" + testkit::standin::Base64Encode(stamp) +
                       R"("}})");
            // Counts messages handed to the queue, whether or not they have been written yet.
            ++self->stats_.sent;
            self->Tick();
        });
    }

    void Send(std::string text) {
        // The front of the queue is the text being written. A size of one after the push means
        // nothing was in flight, so a write is started here; otherwise the running write's handler
        // picks the text up. A WebSocket stream allows one async_write at a time.
        queue_.push_back(std::move(text));
        if (queue_.size() == 1) WriteNext();
    }

    void WriteNext() {
        ws_.text(true);
        // The buffer only points into the queued string, so that string must stay in place until
        // the handler runs, and is popped there and not here. Pushing onto the back of a deque
        // does not move its existing elements.
        ws_.async_write(asio::buffer(queue_.front()),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            self->queue_.pop_front();
                            if (ec) {
                                ++self->stats_.failed;
                                return;
                            }
                            if (!self->queue_.empty()) self->WriteNext();
                        });
    }

    // Each handler starts the next read itself, so one read is pending at a time. An error ends
    // the loop, and that is how Close stops it.
    void Read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            const std::string text = beast::buffers_to_string(self->buffer_.data());
            // async_read appends to the buffer, so what was read has to be removed, or the next
            // message would arrive glued to this one.
            self->buffer_.consume(self->buffer_.size());
            // Relayed data starts with its base64 stamp, as the server writes it.
            constexpr std::string_view kData = R"({"match_data":{"data":")";
            // A prefix test: rfind from position 0 can only match at the start. Relayed data, the
            // bulk of the traffic, is handled here without the JSON parser.
            if (text.rfind(kData, 0) == 0) {
                // Base64 text holds no quote, so the first quote after the prefix closes the data.
                const auto end = text.find('"', kData.size());
                const std::string data =
                    testkit::standin::Base64Decode(
                        std::string_view(text).substr(kData.size(), end - kData.size()))
                        .value_or("0");
                // Stamps are in microseconds: one of 1,000,000 read at 1,002,500 is 2.5 ms.
                const double ms = double(NowMicros() - std::stoll(data)) / 1000.0;
                ++self->stats_.received;
                self->latencyMs_.push_back(ms);
                self->Read();
                return;
            }
            // With exceptions turned off, bad JSON gives a discarded value for which contains() is
            // false, so it is dropped like any message without a cid.
            const auto msg = json::parse(text, nullptr, false);
            if (msg.contains("cid") && self->pendingReply_) {
                // The slot is emptied before the call, so each callback runs once and the slot is
                // already free while it runs.
                auto reply = std::move(self->pendingReply_);
                self->pendingReply_ = nullptr;
                reply(msg);
            }
            self->Read();
        });
    }

    websocket::stream<beast::tcp_stream> ws_;
    asio::steady_timer timer_;
    Stats& stats_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    std::function<void(const json&)> pendingReply_;
    std::string matchId_;
    std::vector<double> latencyMs_;  // each client its own: no lock on the load side
    std::chrono::milliseconds period_{100};
    Clock::time_point end_, next_;
};

}  // namespace

int main(int argc, char** argv) {
    int clients = 1000, seconds = 3, rate = 10;
    // Options are read as name and value pairs; the bound guarantees that a value follows, and a
    // last name without one is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        // Clients work in pairs, so the count is rounded down to an even number, with two as the
        // least: 7 becomes 6, and 1 becomes 0 and then 2.
        if (!std::strcmp(argv[i], "--clients"))
            clients = std::max(2, std::atoi(argv[i + 1]) / 2 * 2);
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--rate")) rate = std::max(1, std::atoi(argv[i + 1]));
    }
    rlimit nofile{};
    getrlimit(RLIMIT_NOFILE, &nofile);
    // Raises the soft limit to the hard one, which needs no privilege.
    nofile.rlim_cur = nofile.rlim_max;
    setrlimit(RLIMIT_NOFILE, &nofile);
    // Both ends of every connection are in this process, so each client costs two descriptors,
    // with 64 kept for the rest. 5000 clients need 10064.
    if (rlim_t(clients) * 2 + 64 > nofile.rlim_cur) {
        std::printf("descriptor limit %lu is too low for %d clients\n",
                    static_cast<unsigned long>(nofile.rlim_cur), clients);
        return 1;
    }

    testkit::StandInServer::Options options;
    options.pingPeriod = std::chrono::seconds(60);
    options.pongWait = std::chrono::seconds(120);
    testkit::StandInServer server(options);
    std::vector<std::string> tokens;
    // The accounts and tokens are made before the first memory reading, so they belong to the
    // baseline and do not show as growth.
    for (int i = 0; i < clients; ++i) {
        tokens.push_back(
            server.IssueToken(server.CreateDeviceAccount("load-device-" + std::to_string(i))));
    }
    // Hands free heap pages back to the system first; the same is done before the last reading, so
    // that the two can be compared.
    malloc_trim(0);
    const long rssBefore = ResidentKb();

    Stats stats;
    // One context per load thread, as in the server: the load side must not be what queues.
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    // The guards keep run() from returning while a context has nothing to do. The threads start
    // before the first connect is queued and could otherwise end at once.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        contexts.push_back(std::make_unique<asio::io_context>(1));
        work.push_back(asio::make_work_guard(*contexts.back()));
    }
    for (auto& c : contexts) threads.emplace_back([&context = *c] { context.run(); });

    std::vector<std::shared_ptr<LoadClient>> all;
    std::atomic<int> connected{0}, failedConnects{0};
    for (int i = 0; i < clients; ++i) {
        // Clients are dealt out in turn over the four contexts: client 5 goes to context 1. The
        // partners 2p and 2p + 1 therefore always sit on different load threads.
        auto c = std::make_shared<LoadClient>(*contexts[i % contexts.size()], stats);
        all.push_back(c);
        c->Connect(server.Port(), tokens[i], [&](bool ok) { ++(ok ? connected : failedConnects); });
    }
    // Each client adds to one of the two counters, so the sum reaches `clients` even when some
    // connects fail.
    while (connected + failedConnects < clients)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (failedConnects > 0) {
        std::printf("%d of %d clients could not connect\n", failedConnects.load(), clients);
    }

    // Pairs: the first creates a relayed match, the second joins it.
    std::atomic<int> paired{0};
    std::vector<std::string> matchIds(clients / 2);
    for (int p = 0; p < clients / 2; ++p) {
        all[2 * p]->Request(
            {{"cid", "c"}, {"match_create", json::object()}}, [&, p](const json& r) {
                // Runs on a load thread. The vector already has its full size, so each pair writes
                // only its own element and nothing is reallocated. The join has to be nested here
                // because it needs the id from this reply.
                matchIds[p] = r["match"]["match_id"];
                all[2 * p + 1]->Request({{"cid", "j"}, {"match_join", {{"match_id", matchIds[p]}}}},
                                        [&](const json&) { ++paired; });
            });
    }
    while (paired < clients / 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // Whole milliseconds: a rate of 10 gives 100 ms, a rate of 3 gives 333 ms.
    const auto period = std::chrono::milliseconds(1000 / rate);
    const auto cpuStart = CpuSeconds();
    const double loadStart = LoadAverage();
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    // i / 2 gives both partners the id of their pair: clients 6 and 7 use match 3.
    for (int i = 0; i < clients; ++i) all[i]->StartSending(matchIds[i / 2], period, end);
    std::this_thread::sleep_until(end);
    // Let what is in flight arrive: every sent message should be received.
    const auto drainEnd = Clock::now() + std::chrono::seconds(5);
    // The time limit keeps a lost message from holding the run up for ever; what is still missing
    // then shows in the delivered count.
    while (stats.received < stats.sent && Clock::now() < drainEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Read while the clients are still connected, so the figure includes what their connections
    // hold.
    const long rssPeak = ResidentKb();
    const auto cpuEnd = CpuSeconds();

    for (auto& c : all) c->Close();
    // The server learns of the leaves on its own time, so the match count is taken only after its
    // connections are gone or 30 s have passed.
    server.WaitForConnections(0, std::chrono::seconds(30));
    const std::size_t matchesLeft = server.MatchCount();
    work.clear();
    for (auto& c : contexts) c->stop();
    // Only after the joins may main read the clients' latencies, which the load threads filled
    // without a lock.
    for (auto& t : threads) t.join();
    std::vector<double> lat;
    for (const auto& c : all)
        lat.insert(lat.end(), c->LatenciesMs().begin(), c->LatenciesMs().end());
    // The clients go before the contexts that their sockets and timers are bound to.
    all.clear();
    contexts.clear();
    malloc_trim(0);
    const long rssAfter = ResidentKb();

    std::sort(lat.begin(), lat.end());
    // Takes the sample at that fraction of the sorted list: with 200 samples, 0.50 reads index
    // 100. The min keeps a fraction of 1 inside the list, and an empty list gives 0.
    const auto pct = [&](double q) {
        return lat.empty() ? 0.0
                           : lat[std::min(lat.size() - 1, std::size_t(double(lat.size()) * q))];
    };
    std::printf("stand-in server load: %d clients in relayed pairs, %d msg/s each, %d s\n", clients,
                rate, seconds);
    // The figures depend on what else the machine runs: its load is printed beside them.
    std::printf("  machine load average at the start %.1f, at the end %.1f, on %u cores\n",
                loadStart, LoadAverage(), std::thread::hardware_concurrency());
    std::printf("  latency p50 %.2f ms, p99 %.2f ms   (target p99 < 50 ms at 5000 clients)\n",
                pct(0.50), pct(0.99));
    std::printf("  delivered %ld of %ld sent, %ld write failures   (target: all)\n",
                stats.received.load(), stats.sent.load(), stats.failed.load());
    // The CPU span includes the wait for messages in flight. For example, 3 s of user and system
    // time over 30,000 delivered messages is 100 us each.
    const double cpuUser = cpuEnd.first - cpuStart.first;
    const double cpuSys = cpuEnd.second - cpuStart.second;
    std::printf(
        "  CPU while sending (server and load clients): %.2f s user, %.2f s system, %.1f us per"
        " delivered message\n",
        cpuUser, cpuSys,
        stats.received > 0 ? (cpuUser + cpuSys) * 1e6 / double(stats.received.load()) : 0.0);
    std::printf(
        "  resident memory (server and load clients) before %ld kB, peak %ld kB, after all"
        " left %ld kB; matches left %zu   (target: memory returns, no matches left)\n",
        rssBefore, rssPeak, rssAfter, matchesLeft);
    return 0;
}
