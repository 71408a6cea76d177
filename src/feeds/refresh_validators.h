#pragma once
// A feed's HTTP validators (ETag, Last-Modified), kept beside its stored copy in a small file
// of ours (Feeds/12.validators for Feeds/12.xml) and never in the tables. They make the next
// refresh a conditional request; they are only trusted for the address they were taken from.
#include <filesystem>
#include <optional>
#include <string>

namespace rindle::feeds {

struct StoredValidators {
    std::string url;  // the LINK the validators were received for
    std::string etag;
    std::string lastModified;
    bool empty() const { return etag.empty() && lastModified.empty(); }
    bool operator==(const StoredValidators&) const = default;
};

// The validators file of a stored copy: the same name with the extension ".validators".
// Empty for a copy whose own extension is ".validators".
std::filesystem::path validatorsPathFor(const std::filesystem::path& storedCopy);

// nullopt when the file is missing, unreadable or not in our format. Values holding control
// characters are refused, so a tampered file cannot add request headers.
std::optional<StoredValidators> readValidators(const std::filesystem::path& path);

// Replaces the file (written beside it, then renamed). Validators that are all empty, or not
// fit to be sent again, remove the file instead. False when it could not be written.
bool writeValidators(const std::filesystem::path& path, const StoredValidators& validators);

void removeValidators(const std::filesystem::path& path);

}  // namespace rindle::feeds
