// A headless Chromium driven over WebDriver, for tests of what a browser shows: chromedriver on a
// loopback port of its own, one session with a fresh profile, and a plain HTTP client to speak
// to it. Both programs are found on PATH, or at TV2_CHROMIUM and TV2_CHROMEDRIVER.
#pragma once

#include <sys/types.h>

#include <string>

#include <nlohmann/json.hpp>

struct BrowserSession {
  pid_t driver = -1;   // chromedriver, started by browser_start
  int port = 0;        // where it listens, on 127.0.0.1
  std::string id;      // the WebDriver session
  std::string folder;  // the session's own folder: the browser's profile and chromedriver's log
};

// The program at the environment's setting, else the first on PATH; "" when there is none.
std::string browser_program(const char* name, const char* setting);

// Starts chromedriver and a headless chromium of width x height CSS pixels, with no sandbox only
// as root and every background fetch of its own turned off. False with *error saying what failed.
bool browser_start(BrowserSession* session, int width, int height, std::string* error);

// Ends the session, the browser and chromedriver, and removes the session's folder.
void browser_stop(BrowserSession* session);

// A WebDriver command of the session ("url", "execute/sync", ...): method and path below
// /session/<id>/, with a JSON body for POST. False with *error when the driver answered with an
// error or not at all; else its "value" in *value.
bool browser_command(const BrowserSession& session, const char* method, const std::string& path,
                     const nlohmann::json& body, nlohmann::json* value, std::string* error);

// Runs the script (a function body) in the page and gives back what it returns.
bool browser_script(const BrowserSession& session, const std::string& script, nlohmann::json* value,
                    std::string* error);

// The browser's log of a type ("performance": its network events; "browser": its console),
// every entry since the last call.
bool browser_log(const BrowserSession& session, const char* type, nlohmann::json* entries, std::string* error);

// The page as the window shows it, as PNG bytes.
bool browser_screenshot(const BrowserSession& session, std::string* png, std::string* error);
