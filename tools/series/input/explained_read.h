// Reading back the "explained" object of an exported cell (series_json.h).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "explained.h"

// The figures of value into *e; "" when they read, else the fault, as "explained.<field> is ...".
std::string explained_read(const nlohmann::json& value, Explained* e);

// The state of an exported cell: "shared" when it has none (an export from before the
// private state). "" when it reads, else the fault.
std::string cell_state_read(const nlohmann::json& item, std::string* state);
