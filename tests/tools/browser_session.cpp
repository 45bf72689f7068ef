/*
 * Starts chromedriver as a child process, speaks HTTP and JSON to it over loopback, and has it run
 * one headless browser. browser_start fills the BrowserSession that the other calls take: port and
 * id make up the address of a request, while the process id and the folder are what browser_stop
 * cleans up. A command goes from browser_command through driver_call, which unpacks the JSON, to
 * http_exchange, which opens a new socket for each request. A browser_start that fails leaves in
 * the session what it had made so far, so browser_stop is due then too.
 */
#include "browser_session.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "temp_folder.h"
#include "text_file.h"

extern char** environ;

namespace {

// Long enough for a browser that starts on a busy machine; a hung one still fails the test.
constexpr int answer_limit_s = 60;
// Bounds the polling of /status in browser_start; making the session after it falls under
// answer_limit_s.
constexpr int start_limit_s = 30;

// A port on 127.0.0.1 that nothing listens on now (the system picks it).
int free_port() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // 0 stands for failure, which browser_start checks for.
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  // Port 0 in the zeroed address asks the system to choose; getsockname then reads the choice
  // back, in network byte order.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  // Closed without ever listening, so that chromedriver can bind the same port itself.
  close(fd);
  return port;
}

// The body of a chunked HTTP answer, joined.
std::string unchunked(const std::string& body) {
  std::string out;
  size_t at = 0;
  // Each chunk is a hexadecimal size line, that many bytes and a line end. For
  // "4\r\nabcd\r\n0\r\n\r\n": end is 1, size 4, "abcd" is taken from 3, and at moves to 9, where
  // the size 0 ends the loop.
  while (at < body.size()) {
    size_t end = body.find("\r\n", at);
    if (end == std::string::npos) break;
    size_t size = std::strtoul(body.substr(at, end - at).c_str(), nullptr, 16);
    if (size == 0) break;
    out += body.substr(end + 2, size);
    at = end + 2 + size + 2;
  }
  return out;
}

// One HTTP/1.1 exchange with 127.0.0.1:port, the connection closed after it. False with *error
// when nothing came back; else the status and the body.
bool http_exchange(int port, const std::string& method, const std::string& path, const std::string& body, int* status,
                   std::string* answer, std::string* error) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = "no socket";
    return false;
  }
  // The limit holds for each single send or recv, not for the exchange as a whole.
  timeval limit{answer_limit_s, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    *error = "cannot connect to chromedriver on 127.0.0.1:" + std::to_string(port);
    return false;
  }
  std::string request =
      method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
      "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\nConnection: close\r\n\r\n" + body;
  // send may take only part of the request, so the loop goes on from where it stopped.
  for (size_t sent = 0; sent < request.size();) {
    // With MSG_NOSIGNAL a driver that has gone away gives an error here, not a SIGPIPE that would
    // end the test program.
    ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      close(fd);
      *error = "cannot send to chromedriver";
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  // Read until the answer is whole: chromedriver may keep the connection open after it.
  std::string reply, head;
  // npos means "not seen yet" for head_end and "not given" for length.
  size_t head_end = std::string::npos, length = std::string::npos;
  bool chunked = false;
  char buffer[65536];
  // Ends at a whole answer, at the peer's close (0), or on an error or timeout (-1); what has
  // arrived by then is judged after the loop.
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) {
    reply.append(buffer, static_cast<size_t>(n));
    // The whole reply is searched, as the blank line may be split between two reads; once it is
    // found, the header is not parsed again.
    if (head_end == std::string::npos && (head_end = reply.find("\r\n\r\n")) != std::string::npos) {
      head = reply.substr(0, head_end);
      // Header names may come in any case, so a lowercased copy is searched while reply keeps its
      // own case.
      for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      chunked = head.find("transfer-encoding: chunked") != std::string::npos;
      const size_t at = head.find("content-length:");
      // 15 is the length of "content-length:"; strtoul skips the space after it.
      if (at != std::string::npos) length = std::strtoul(head.c_str() + at + 15, nullptr, 10);
    }
    if (head_end == std::string::npos) continue;
    // 4 is the length of the blank line's "\r\n\r\n": with head_end 100 and a length of 50, the
    // answer is whole at 154 bytes.
    const size_t body_size = reply.size() - head_end - 4;
    // A chunked answer has no length up front, so its end is known by the zero-size chunk. With
    // neither header, only the peer's close or the timeout ends the loop.
    if ((length != std::string::npos && body_size >= length) ||
        (chunked && reply.size() >= 5 && reply.compare(reply.size() - 5, 5, "0\r\n\r\n") == 0))
      break;
  }
  close(fd);
  // "HTTP/1.1 " is 9 characters long, which is why the status is read from offset 9 below.
  if (reply.rfind("HTTP/1.1 ", 0) != 0 || head_end == std::string::npos) {
    *error =
        "no answer from chromedriver to " + method + " " + path + " within " + std::to_string(answer_limit_s) + " s";
    return false;
  }
  *status = static_cast<int>(std::strtol(reply.c_str() + 9, nullptr, 10));
  *answer = reply.substr(head_end + 4);
  if (chunked) *answer = unchunked(*answer);
  return true;
}

// A WebDriver call: its "value", or false with the driver's error.
bool driver_call(int port, const char* method, const std::string& path, const nlohmann::json& body,
                 nlohmann::json* value, std::string* error) {
  int status = 0;
  std::string answer;
  // A null body is sent as an empty one, for GET and DELETE; dump() would send the word null.
  if (!http_exchange(port, method, path, body.is_null() ? "" : body.dump(), &status, &answer, error)) return false;
  // The false turns exceptions off, so text that is not JSON comes back as a discarded value.
  nlohmann::json reply = nlohmann::json::parse(answer, nullptr, false);
  if (reply.is_discarded() || !reply.is_object()) {
    *error = std::string(method) + " " + path + ": chromedriver's answer is not JSON: " + answer.substr(0, 200);
    return false;
  }
  *value = reply.value("value", nlohmann::json());
  // *value is filled before the status is looked at: on an error it holds the driver's error
  // object, which goes into *error.
  if (status == 200) return true;
  *error = std::string(method) + " " + path + ": HTTP " + std::to_string(status) + ": " + value->dump().substr(0, 600);
  return false;
}

// Gathers six bits per character and gives out a byte whenever eight or more are held: "TWFu"
// becomes "Man". Characters outside the alphabet, such as line ends and the padding "=", are
// skipped, and bits left over at the end are dropped.
std::string base64_decoded(const std::string& text) {
  auto digit = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    int d = digit(c);
    if (d < 0) continue;
    // bits is never cleared: old bits shift out at the top, and the mask below hides those still
    // there.
    bits = (bits << 6) | static_cast<unsigned>(d);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xff);
    }
  }
  return out;
}

// At most the last 2000 bytes of the log, to be put at the end of an error text, since the log
// itself goes when the session's folder is removed. Gives "" when the log cannot be opened.
std::string driver_log_tail(const BrowserSession& session) {
  std::optional<std::string> log = file_read(session.folder + "/chromedriver.log");
  if (!log) return "";
  return "\nchromedriver's log ends:\n" + log->substr(log->size() > 2000 ? log->size() - 2000 : 0);
}

}  // namespace

// A setting that names nothing executable gives "" at once, without a look at PATH, so a wrong
// setting is not hidden by another program of that name. An empty setting counts as unset.
std::string browser_program(const char* name, const char* setting) {
  if (const char* set = std::getenv(setting); set && *set) return access(set, X_OK) == 0 ? set : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  // With <= an empty last entry is seen too: "/bin:" gives "/bin" and then ".", as an empty entry
  // of PATH means the current folder.
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = (end > at ? dirs.substr(at, end - at) : std::string(".")) + "/" + name;
    // Folders can pass access with X_OK as well, so the file type is checked.
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    at = end + 1;
  }
  return "";
}

// Finds both programs, makes the folder and picks a port, starts chromedriver and polls it until
// it is ready, then asks it for a session. *session is reset first, so one that still runs must be
// stopped before this call.
bool browser_start(BrowserSession* session, int width, int height, std::string* error) {
  *session = BrowserSession();
  const std::string chromium = browser_program("chromium", "TV2_CHROMIUM");
  const std::string driver = browser_program("chromedriver", "TV2_CHROMEDRIVER");
  if (chromium.empty() || driver.empty()) {
    *error = std::string(chromium.empty() ? "chromium" : "chromedriver") +
             " is not on PATH (nor named by TV2_CHROMIUM, TV2_CHROMEDRIVER): install Debian's chromium and "
             "chromium-driver; `cmake --workflow --preset test` installs them as root";
    return false;
  }
  session->folder = temp_folder_make("tv2-browser");
  session->port = free_port();
  if (session->folder.empty() || session->port == 0) {
    *error = "no folder or no free loopback port for the browser";
    return false;
  }
  const std::string port_arg = "--port=" + std::to_string(session->port);
  const std::string log_arg = "--log-path=" + session->folder + "/chromedriver.log";
  // The pointers lead into driver, port_arg and log_arg, which must live until posix_spawn
  // returns.
  std::vector<char*> argv = {const_cast<char*>(driver.c_str()), const_cast<char*>(port_arg.c_str()),
                             const_cast<char*>(log_arg.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The browser's own scratch folders go into the session's folder, removed with it, not /tmp.
  const std::string scratch = session->folder + "/tmp";
  mkdir(scratch.c_str(), 0700);
  // The new TMPDIR goes in and an inherited one is left out, so the child finds just one value.
  std::vector<std::string> env_text = {"TMPDIR=" + scratch};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("TMPDIR=", 0) != 0) env_text.push_back(*e);
  // Pointers are taken only once env_text is complete, since a growing vector moves its strings.
  std::vector<char*> env;
  for (std::string& entry : env_text) env.push_back(entry.data());
  env.push_back(nullptr);
  int spawned = posix_spawn(&session->driver, driver.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    // After a failed spawn the process id is unspecified; -1 keeps browser_stop from signalling
    // it.
    session->driver = -1;
    *error = "cannot start " + driver;
    return false;
  }
  // Ready once it answers /status with ready: true.
  bool ready = false;
  // Connections are refused until the driver listens, so the errors of these polls are dropped.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(start_limit_s);
       !ready && std::chrono::steady_clock::now() < until;) {
    nlohmann::json value;
    std::string ignored;
    // The order matters: value() throws on anything but an object, and after a failed call value
    // may still be null.
    ready = driver_call(session->port, "GET", "/status", nullptr, &value, &ignored) && value.value("ready", false);
    if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int status = 0;
    // A driver that died is noticed here without waiting out the limit. This waitpid has reaped
    // it, so the id is set to -1 and browser_stop will neither signal nor wait for it.
    if (!ready && waitpid(session->driver, &status, WNOHANG) == session->driver) {
      session->driver = -1;
      *error = driver + " ended before it was ready" + driver_log_tail(*session);
      return false;
    }
  }
  if (!ready) {
    *error = driver + " was not ready within " + std::to_string(start_limit_s) + " s" + driver_log_tail(*session);
    return false;
  }
  // Headless, and nothing of the browser's own that would try the closed network at start.
  nlohmann::json args = {"--headless",
                         "--disable-gpu",
                         "--no-first-run",
                         "--disable-background-networking",
                         "--disable-component-update",
                         "--disable-sync",
                         "--hide-scrollbars",
                         "--user-data-dir=" + session->folder + "/profile",
                         "--window-size=" + std::to_string(width) + "," + std::to_string(height)};
  // Chromium refuses to run as root with its sandbox.
  if (geteuid() == 0) args.push_back("--no-sandbox");
  nlohmann::json options = {{"binary", chromium}, {"args", args}};
  // goog:loggingPrefs turns on the two logs that browser_log can then ask for.
  nlohmann::json body = {{"capabilities",
                          {{"alwaysMatch",
                            {{"browserName", "chrome"},
                             {"goog:chromeOptions", options},
                             {"goog:loggingPrefs", {{"performance", "ALL"}, {"browser", "ALL"}}}}}}}};
  nlohmann::json value;
  if (!driver_call(session->port, "POST", "/session", body, &value, error)) {
    *error += driver_log_tail(*session);
    return false;
  }
  session->id = value.value("sessionId", "");
  if (session->id.empty()) {
    *error = "chromedriver gave no session" + driver_log_tail(*session);
    return false;
  }
  return true;
}

// Undoes only what was made, so it works after a browser_start that failed at any stage, and a
// second call does nothing.
void browser_stop(BrowserSession* session) {
  if (!session->id.empty()) {
    nlohmann::json value;
    std::string ignored;
    // Comes first, while the driver still runs and can close the browser; its failure is ignored,
    // as the driver is ended next anyway.
    driver_call(session->port, "DELETE", "/session/" + session->id, nullptr, &value, &ignored);
  }
  if (session->driver > 0) {
    kill(session->driver, SIGTERM);
    int status = 0;
    // Waits until the driver is gone, which reaps it and keeps it from writing into the folder
    // removed next.
    waitpid(session->driver, &status, 0);
  }
  if (!session->folder.empty()) temp_folder_remove(session->folder);
  *session = BrowserSession();
}

bool browser_command(const BrowserSession& session, const char* method, const std::string& path,
                     const nlohmann::json& body, nlohmann::json* value, std::string* error) {
  return driver_call(session.port, method, "/session/" + session.id + "/" + path, body, value, error);
}

bool browser_script(const BrowserSession& session, const std::string& script, nlohmann::json* value,
                    std::string* error) {
  // WebDriver requires the args list even when the script takes none.
  return browser_command(session, "POST", "execute/sync", {{"script", script}, {"args", nlohmann::json::array()}},
                         value, error);
}

bool browser_log(const BrowserSession& session, const char* type, nlohmann::json* entries, std::string* error) {
  return browser_command(session, "POST", "se/log", {{"type", type}}, entries, error);
}

bool browser_screenshot(const BrowserSession& session, std::string* png, std::string* error) {
  nlohmann::json value;
  if (!browser_command(session, "GET", "screenshot", nullptr, &value, error)) return false;
  // The picture comes as base64 text inside the JSON; get would throw on any other type.
  if (!value.is_string()) {
    *error = "the screenshot is not a string";
    return false;
  }
  *png = base64_decoded(value.get<std::string>());
  return true;
}
