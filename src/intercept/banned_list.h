#pragma once
// The addresses the user refused in an offer during this run. Compared whole, letter case
// significant; only appended to; never written to disk.
#include <string>
#include <vector>

namespace rindle::intercept {

// What the offer needs of the banned list; the program keeps it in the list box of the
// "Banned List" window, tests in a BannedList.
class AddressList {
public:
    virtual ~AddressList() = default;
    virtual bool contains(const std::string& address) const = 0;
    virtual void append(const std::string& address) = 0;
};

class BannedList : public AddressList {
public:
    bool contains(const std::string& address) const override;
    void append(const std::string& address) override;
    const std::vector<std::string>& entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
};

}  // namespace rindle::intercept
