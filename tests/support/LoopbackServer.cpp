#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

namespace {

// Bounds a single poll, so a waiting loop looks at the stop flag again after about 20 ms.
constexpr int kPollMs = 20;

// Header names are case-insensitive, so they are stored in lower case. The lambda takes unsigned
// char because std::tolower is undefined for most negative values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

}  // namespace

LoopbackServer::LoopbackServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("loopback server: no socket");
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reads back for Url.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0) {
        ::close(listener_);
        throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last: Run needs the listening socket, and a throw after this point would destroy a
    // joinable thread and terminate the process.
    thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer() {
    // The flag must come before the join, or Run would never end; the listener is closed only
    // after it, because Run polls that descriptor.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::Set(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

void LoopbackServer::Serve(const std::string& path, std::string body, std::string contentType) {
    Set(path, Route{Behaviour::Serve, 200, std::move(contentType), std::move(body), {}});
}

std::vector<LoopbackServer::Received> LoopbackServer::Requests() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so the caller can read it while the server goes on
    // recording.
    return received_;
}

void LoopbackServer::Run() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMs) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        // Runs on the accepting thread, so a route that hangs or trickles keeps later connections
        // waiting in the backlog.
        Handle(client);
        ::close(client);
    }
}

// Also true once the peer has closed, since end of stream counts as readable; a following recv
// returning 0 tells the two apart. False means the time ran out or the server is stopping.
bool LoopbackServer::WaitReadable(int client, int ms) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping_) {
        pollfd waiting{client, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMs) > 0) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
    }
    return false;
}

bool LoopbackServer::SendAll(int client, const std::string& data) const {
    std::size_t sent = 0;
    while (sent < data.size()) {
        if (stopping_) return false;
        // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
        // SIGPIPE, which would end the test process. send may take only part of the data, so the
        // next turn resumes at sent.
        const ssize_t n = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void LoopbackServer::Handle(int client) {
    // Read the head, then as much body as Content-Length says.
    std::string text;
    std::size_t headEnd = std::string::npos;
    char buffer[4096];
    while (headEnd == std::string::npos) {
        if (!WaitReadable(client, 2000)) return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        text.append(buffer, static_cast<std::size_t>(n));
        // The blank line may be split across two reads, so the search covers all the text gathered
        // so far.
        headEnd = text.find("\r\n\r\n");
    }
    Received request;
    std::size_t lineEnd = text.find("\r\n");
    const std::string requestLine = text.substr(0, lineEnd);
    const std::size_t space = requestLine.find(' ');
    request.method = requestLine.substr(0, space);
    // For "GET /a?b HTTP/1.1" the spaces are at 3 and 8, so this takes 8 - 3 - 1 = 4 characters
    // from index 4: "/a?b".
    request.path = requestLine.substr(space + 1, requestLine.find(' ', space + 1) - space - 1);
    // lineEnd marks the break before the next header. The last header's own break is at headEnd,
    // which ends the loop; a request without headers never enters it.
    while (lineEnd < headEnd) {
        const std::size_t next = text.find("\r\n", lineEnd + 2);
        const std::string line = text.substr(lineEnd + 2, next - lineEnd - 2);
        if (const std::size_t colon = line.find(':'); colon != std::string::npos) {
            const std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
            request.headers[Lower(line.substr(0, colon))] =
                valueStart == std::string::npos ? "" : line.substr(valueStart);
        }
        lineEnd = next;
    }
    // The reads above may have taken in part of the body already; it starts after the four
    // characters of the blank line.
    request.body = text.substr(headEnd + 4);
    if (auto length = request.headers.find("content-length"); length != request.headers.end()) {
        const std::size_t wanted = std::stoul(length->second);
        while (request.body.size() < wanted && WaitReadable(client, 2000)) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.body.append(buffer, static_cast<std::size_t>(n));
        }
    }

    Route route;
    {
        // The route is copied out so that the lock is not held during a slow answer. Recording
        // comes before any sending, so a client that has its answer finds its request in
        // Requests().
        std::lock_guard lock(mutex_);
        received_.push_back(request);
        // The query is dropped for the lookup only; the recorded path keeps it.
        const std::string path = request.path.substr(0, request.path.find('?'));
        auto found = routes_.find(path);
        route = found == routes_.end() ? Route{Behaviour::Serve, 404, "text/plain", "not found", {}}
                                       : found->second;
    }

    // Captures route by reference, so the status changed in the Redirect case reaches the status
    // line.
    const auto head = [&](const std::string& extra) {
        return "HTTP/1.1 " + std::to_string(route.status) + " " + ReasonPhrase(route.status) +
               "\r\nContent-Type: " + route.contentType + "\r\nConnection: close\r\n" + extra + "\r\n";
    };
    switch (route.behaviour) {
        case Behaviour::Serve:
            SendAll(client,
                    head("Content-Length: " + std::to_string(route.body.size()) + "\r\n") + route.body);
            break;
        // Nothing is sent; Run closes the connection and the client sees it end without a
        // response.
        case Behaviour::Refuse:
            break;
        case Behaviour::Hang:
            // Holds the connection until the client gives up (its read end closes) or the server stops.
            while (WaitReadable(client, 60'000) && ::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            break;
        case Behaviour::Trickle:
            if (!SendAll(client, head("Content-Length: " + std::to_string(route.body.size()) + "\r\n")))
                break;
            for (const char c : route.body) {
                // Each byte is followed by a wait of about 200 ms, so a body of 10 bytes takes
                // about 2 seconds.
                if (!SendAll(client, std::string(1, c))) break;
                if (WaitReadable(client, 200)) break;  // the client hung up
            }
            break;
        case Behaviour::Flood: {
            // Without a Content-Length the client cannot learn the size in advance; the body goes
            // on until a send fails or the server stops.
            if (!SendAll(client, head(""))) break;
            const std::string chunk(64 * 1024, 'x');
            while (SendAll(client, chunk)) {
            }
            break;
        }
        case Behaviour::Redirect:
            // A route with status 200 is sent as 302, while another status, such as 307, is kept.
            route.status = route.status == 200 ? 302 : route.status;
            SendAll(client, head("Location: " + route.location + "\r\nContent-Length: 0\r\n"));
            break;
    }
}

std::string EncodePicture(SDL_Surface* surface, PictureFormat format) {
    // The process id keeps test processes running side by side from writing to the same file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("rr_picture_" + std::to_string(::getpid()) + "_" + std::to_string(surface->w) + "x" +
                       std::to_string(surface->h));
    const std::string name = file.string();
    const int saved = format == PictureFormat::Png    ? IMG_SavePNG(surface, name.c_str())
                      : format == PictureFormat::Jpeg ? IMG_SaveJPG(surface, name.c_str(), 90)
                                                      : SDL_SaveBMP(surface, name.c_str());
    if (saved != 0) throw std::runtime_error("cannot write a test picture");
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return bytes;
}

std::string PngPicture(int width, int height, unsigned char red, unsigned char green, unsigned char blue) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error("no surface for a test picture");
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, red, green, blue, 255));
    std::string bytes = EncodePicture(surface);
    SDL_FreeSurface(surface);
    return bytes;
}

std::string PngClaimingSize(unsigned width, unsigned height) {
    // Starting from a real 4 by 4 picture keeps the data small, however large the size it claims.
    std::string bytes = PngPicture(4, 4, 0, 0, 0);
    // IHDR's width and height follow the signature, the chunk length and its name.
    for (int i = 0; i < 4; ++i) {
        // PNG stores these numbers high byte first: a width of 1000 is 0x3E8, so bytes 16 to 19
        // become 00 00 03 E8. The offset 16 is 8 + 4 + 4.
        bytes[static_cast<std::size_t>(16 + i)] = static_cast<char>((width >> (24 - 8 * i)) & 0xff);
        bytes[static_cast<std::size_t>(20 + i)] = static_cast<char>((height >> (24 - 8 * i)) & 0xff);
    }
    return bytes;
}

}  // namespace testing_support
