// The version text baked in at build time: "{commit} [{day} {Mon} {year} {hh}:{mm}]".
#pragma once

extern const char* const kVersionText;
