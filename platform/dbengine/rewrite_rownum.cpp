// ROWNUM compared with a constant or a bind parameter, as the row limit of its query block.
#include "platform/dbengine/rewrite_parser.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace dbengine::rewrite {

// A conjunct comparing ROWNUM with a constant (either way round) or "ROWNUM <= :p" (< :p, = :p) becomes
// the block's LIMIT. ROWNUM is given to a row only once the row passes, so the rows kept are the longest
// run from the first for which the comparison holds at 1, 2, 3 ...: "ROWNUM > 1" keeps none,
// "ROWNUM >= 1" every row, "ROWNUM <> 3" the first two.
bool Parser::RownumLimit(std::string& limit) {
    auto ends_at = [&](size_t k) {
        return Peek(k).Kind == Tok::End || IsKw("AND", k) || IsOp(")", k) || IsKw("ORDER", k) || IsKw("GROUP", k) ||
               IsKw("UNION", k) || IsKw("MINUS", k) || IsKw("INTERSECT", k) || IsKw("FOR", k) || IsOp(";", k) ||
               P + k >= E;
    };
    auto constant = [&](size_t k, double& value, size_t& width) {
        bool negative = IsOp("-", k);
        if (negative) ++k;
        if (Peek(k).Kind != Tok::Number) return false;
        value = std::strtod(Peek(k).Text.c_str(), nullptr) * (negative ? -1 : 1);
        width = negative ? 2 : 1;
        return true;
    };
    static const std::set<std::string> kOps = {"<", "<=", "=", ">", ">=", "<>", "!=", "^="};
    std::string op;
    double n = 0;
    size_t width = 0;
    if (IsKw("ROWNUM") && Peek(1).Kind == Tok::Op && kOps.count(Peek(1).Text)) {
        op = Peek(1).Text;
        if (Peek(2).Kind == Tok::Param) {
            if (!ends_at(3)) return false;
            std::string value = Param(Peek(2).Text);
            if (op == "<=")
                limit = value;
            else if (op == "<")
                limit = "(" + value + " - 1)";
            else if (op == "=")
                limit = "(CASE WHEN " + value + " = 1 THEN 1 ELSE 0 END)";
            else
                return false;
            P += 3;
            return true;
        }
        if (!constant(2, n, width) || !ends_at(2 + width)) return false;
    } else {
        size_t w0 = 0;
        if (!constant(0, n, w0) || Peek(w0).Kind != Tok::Op || !kOps.count(Peek(w0).Text) || !IsKw("ROWNUM", w0 + 1) ||
            !ends_at(w0 + 2))
            return false;
        static const std::map<std::string, std::string> kFlip = {{"<", ">"}, {"<=", ">="}, {">", "<"}, {">=", "<="}};
        op = Peek(w0).Text;
        if (kFlip.count(op)) op = kFlip.at(op);
        width = w0 + 1;  // the constant and the operator; ROWNUM itself is counted below
    }
    // How many rows are kept; -1: every row.
    constexpr double kMany = 9.0e18;
    double kept = -1;
    if (op == "<")
        kept = std::ceil(n) - 1;
    else if (op == "<=")
        kept = std::floor(n);
    else if (op == "=")
        kept = n == 1 ? 1 : 0;
    else if (op == ">")
        kept = 1 > n ? -1 : 0;
    else if (op == ">=")
        kept = 1 >= n ? -1 : 0;
    else
        kept = n == std::floor(n) && n >= 1 && n < kMany ? n - 1 : -1;  // <>
    if (kept >= kMany) kept = -1;
    P += 2 + width;
    if (kept < 0) return true;
    if (kept < 0.5) kept = 0;
    std::string value = std::to_string(int64_t(kept));
    // With two such conjuncts the tighter one wins.
    bool numeric = !limit.empty() && limit.find_first_not_of("0123456789") == std::string::npos;
    if (limit.empty() || (numeric && std::stoll(limit) > int64_t(kept)))
        limit = value;
    else if (!numeric)
        limit = "MIN(" + limit + ", " + value + ")";
    return true;
}

}  // namespace dbengine::rewrite
