#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (an ephemeral port, its own thread) for the web tests: it
// serves what a test puts under each path, and misbehaves on demand. Connections are handled one at a
// time, each answered once and closed. Nothing here reaches beyond the loopback interface.

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace testing_support {

class LoopbackServer final {
public:
    enum class Behaviour {
        Serve,     // status, content type and body as given
        Refuse,    // closes the connection without a word
        Hang,      // reads the request and never answers
        Trickle,   // answers one byte of the body every 200 ms
        Flood,     // streams bytes without a declared length until the client hangs up
        Redirect,  // 302 to `location`
    };

    struct Route {
        Behaviour behaviour = Behaviour::Serve;
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
        std::string location;
    };

    struct Received {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;  // names lower-cased
        std::string body;
    };

    LoopbackServer();
    /// Stops the thread, closing whatever connection it holds.
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// http://127.0.0.1:<port><path>
    std::string Url(const std::string& path) const;
    void Set(const std::string& path, Route route);
    /// Shorthand for a plain 200 answer.
    void Serve(const std::string& path, std::string body, std::string contentType = "application/json");
    /// Every request received so far, oldest first.
    std::vector<Received> Requests() const;
    int port() const { return port_; }

private:
    void Run();
    void Handle(int client);
    /// Waits up to `ms` for the client socket to be readable; false when stopping or it closed.
    bool WaitReadable(int client, int ms) const;
    /// Sends all of `data`; false when the client went away or the server is stopping.
    bool SendAll(int client, const std::string& data) const;

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<Received> received_;
    std::thread thread_;
};

enum class PictureFormat { Png, Jpeg, Bmp };
/// `surface` as the bytes of a `format` file.
std::string EncodePicture(SDL_Surface* surface, PictureFormat format = PictureFormat::Png);
/// A `width` x `height` PNG of one colour, as a server would send it.
std::string PngPicture(int width, int height, unsigned char red, unsigned char green, unsigned char blue);
/// A small PNG whose header claims `width` x `height`, as a hostile server might send.
std::string PngClaimingSize(unsigned width, unsigned height);

}  // namespace testing_support
