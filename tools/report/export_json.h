// The series as JSON (--json FILE), the form --baseline reads back:
//
//   { "format": "tv2 series", "version": 1,
//     "machine": "...", "date": "2026-12-22T17:34:16+0000", "runs": 3,
//     "lists": { "iterations": [...], "threads": [...] },
//     "startup_ms": { "rounds": 51, "seq": 0.61, "tm1": 0.64, "tm2": 0.66 } or null,
//     "cells": [ { "variant": "tm1", "state": "shared" or "private",
//                  "iterations": 1000000, "threads": "seq" or 4,
//                  "rates": [ one per run, 0 for a failed run ],
//                  "median": ..., "min": ..., "max": ... (of the runs that did not fail;
//                  null when every run failed),
//                  "explained": { where the time goes (explained_fields.h) }
//                    (a parallel cell with traced runs only) }, ... ] }
//
// An export without "state" (written before the private state) reads as all shared.
#pragma once

#include <string>

#include "series_record.h"

inline constexpr const char* series_json_format = "tv2 series";
inline constexpr int series_json_version = 1;

std::string export_json(const SeriesRecord& record);
