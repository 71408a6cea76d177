/*
 * Wraps raw libcurl pointers in owners that release them in their destructors. A move constructor
 * takes the pointer and leaves null behind, and a move assignment swaps the two pointers. Because
 * each destructor skips a null pointer, a moved-from owner is harmless. get() lends the raw
 * pointer to libcurl calls without giving up ownership.
 */
#pragma once
// One owner per libcurl handle: an easy handle, a multi handle and a header list. Each is
// movable, not copyable, and throws when libcurl cannot create the handle.
#include <curl/curl.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace rindle::platform::http {

class CurlEasy {
public:
    CurlEasy() : handle_(curl_easy_init()) {
        if (!handle_) throw std::runtime_error("curl_easy_init failed");
    }
    ~CurlEasy() {
        if (handle_) curl_easy_cleanup(handle_);
    }
    CurlEasy(CurlEasy&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    CurlEasy& operator=(CurlEasy&& other) noexcept {
        // Swapping hands the old handle to the source object, whose destructor then cleans it up,
        // so assignment never leaks the handle it replaces.
        std::swap(handle_, other.handle_);
        return *this;
    }
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    // The owner keeps the handle, so callers must not clean it up themselves.
    CURL* get() const { return handle_; }

private:
    CURL* handle_;
};

class CurlMulti {
public:
    CurlMulti() : handle_(curl_multi_init()) {
        if (!handle_) throw std::runtime_error("curl_multi_init failed");
    }
    ~CurlMulti() {
        if (handle_) curl_multi_cleanup(handle_);
    }
    CurlMulti(CurlMulti&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    CurlMulti& operator=(CurlMulti&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    CURLM* get() const { return handle_; }

private:
    CURLM* handle_;
};

class CurlHeaderList {
public:
    // libcurl builds the list on the first append, so a fresh owner holds null and empty() reports
    // true.
    CurlHeaderList() = default;
    ~CurlHeaderList() {
        if (list_) curl_slist_free_all(list_);
    }
    CurlHeaderList(CurlHeaderList&& other) noexcept : list_(std::exchange(other.list_, nullptr)) {}
    CurlHeaderList& operator=(CurlHeaderList&& other) noexcept {
        std::swap(list_, other.list_);
        return *this;
    }
    CurlHeaderList(const CurlHeaderList&) = delete;
    CurlHeaderList& operator=(const CurlHeaderList&) = delete;

    void append(const std::string& line) {
        // curl_slist_append returns the possibly new head of the list, or null on failure. list_
        // is replaced only on success, so the lines already appended stay owned and are freed by
        // the destructor.
        curl_slist* grown = curl_slist_append(list_, line.c_str());
        if (!grown) throw std::runtime_error("curl_slist_append failed");
        list_ = grown;
    }
    curl_slist* get() const { return list_; }
    bool empty() const { return list_ == nullptr; }

private:
    curl_slist* list_ = nullptr;
};

}  // namespace rindle::platform::http
