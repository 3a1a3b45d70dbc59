/*
 * Turns the answers of a config into plain strings, so that a test can compare one value or a
 * whole list of child names in a single expectation.
 */
#pragma once

#include "system/settings/application_config.h"

#include <string>

inline std::string TextAt(cApplicationConfig& config, const std::string& key)
{
    _guardchar<char> text;
    // An empty value gives "", so the marker keeps a missing key apart from it.
    return config.GetString(key.c_str(), text) ? text.Text() : "(missing)";
}

// Each name followed by a blank.
inline std::string ChildrenOf(cApplicationConfig& config, const char* key)
{
    std::string names;
    const auto append = [](const char* name, void* context) {
        static_cast<std::string*>(context)->append(name).append(" ");
        return true;
    };
    config.EnumChildren(key, append, &names);
    return names;
}
