#include "script/raw_address.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace noxa {
namespace {

struct Loan {
    const LentBytes* lender;
    ByteSpan bytes;
};

struct Loans {
    std::mutex mutex;
    std::vector<Loan> all;  // Few: a loan stands for a scratch area, not for each message.
};

Loans& AllLoans() {
    static Loans loans;
    return loans;
}

}  // namespace

LentBytes::~LentBytes() {
    Withdraw();
}

RawAddress LentBytes::Lend(ByteSpan bytes) {
    Loans& loans = AllLoans();
    const std::lock_guard lock(loans.mutex);
    std::erase_if(loans.all, [this](const Loan& loan) { return loan.lender == this; });
    loans.all.push_back({this, bytes});
    return {bytes.data()};
}

void LentBytes::Withdraw() {
    Loans& loans = AllLoans();
    const std::lock_guard lock(loans.mutex);
    std::erase_if(loans.all, [this](const Loan& loan) { return loan.lender == this; });
}

bool LentBytes::Contains(const void* address, size_t size) {
    // Compared as integers: the pointers may belong to no loan at all.
    const auto start = reinterpret_cast<uintptr_t>(address);
    if (!address || start + size < start) return false;
    Loans& loans = AllLoans();
    const std::lock_guard lock(loans.mutex);
    return std::ranges::any_of(loans.all, [&](const Loan& loan) {
        const auto first = reinterpret_cast<uintptr_t>(loan.bytes.data());
        return start >= first && start + size <= first + loan.bytes.size();
    });
}

}  // namespace noxa
