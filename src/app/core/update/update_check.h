// Asks the update server for the newest version of a package. Any thread may call these functions.
#pragma once

#include "app/core/self/version.h"
#include "base/guardchar.h"

#include <optional>
#include <string_view>

// The text to which a package's codename is appended. The build's PKGDECK_UPDATE_URL stands in for it.
inline constexpr char kUpdateUrlKey[] = "installer/update_url";

struct sUpdateOffer {
    bool IsNewerThan(uint64_t installed) const { return version != kUnknownVersion && version > installed; }

    uint64_t version = kUnknownVersion;
    _guardchar<char> downloadUrl;
    _guardchar<char> webSiteUrl;
    _guardchar<char> releaseNotes;
    bool verified = false; // it came over https, so the server has proved its name
};

// The version, the two addresses and the notes, each but the last ended by a CR.
std::optional<sUpdateOffer> ParseUpdateReply(std::string_view body);

// Blocks until the exchange has ended. Any failure gives false and an offer without a version.
bool CheckForUpdate(const char* codename, sUpdateOffer& offer);
