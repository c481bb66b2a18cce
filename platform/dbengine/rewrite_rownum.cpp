// ROWNUM compared with constants or a bind parameter, as the row limit of its query block.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/dbengine/rewrite_parser.h"

namespace dbengine::rewrite {

// A conjunct comparing ROWNUM with a constant (either way round, or negated by NOT), ROWNUM [NOT] BETWEEN two
// constants, ROWNUM [NOT] IN a list of constants, or "ROWNUM <= :p" (< :p, = :p) becomes the block's LIMIT.
// ROWNUM is given to a row only once the row passes, so the rows kept are the longest run from the first
// for which the condition holds at 1, 2, 3 ...: "ROWNUM > 1" keeps none, "ROWNUM >= 1" every row,
// "ROWNUM <> 3" the first two, "ROWNUM BETWEEN 2 AND 3" none, "ROWNUM IN (1, 2)" two.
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
    static const std::map<std::string, std::string> kOpposite = {{"<", ">="}, {"<=", ">"}, {">", "<="}, {">=", "<"},
                                                                 {"=", "<>"}, {"<>", "="}, {"!=", "="}, {"^=", "="}};
    constexpr double kMany = 9.0e18;
    bool all = false;  // every row is kept
    double kept = 0;   // ... or this many
    size_t used = 0;   // the tokens of the condition
    const bool negated = IsKw("NOT") && IsKw("ROWNUM", 1);
    const size_t r = negated ? 1 : 0;  // where ROWNUM stands
    if (IsKw("ROWNUM", r) && (IsKw("BETWEEN", r + 1) || (IsKw("NOT", r + 1) && IsKw("BETWEEN", r + 2)))) {
        bool outside = IsKw("NOT", r + 1);
        size_t j = r + 2 + (outside ? 1 : 0), wa = 0, wb = 0;
        double a = 0, b = 0;
        if (!constant(j, a, wa) || !IsKw("AND", j + wa) || !constant(j + wa + 1, b, wb) || !ends_at(j + wa + 1 + wb))
            return false;
        used = j + wa + 1 + wb;
        if (outside != negated) {  // ROWNUM < a OR ROWNUM > b
            if (a > 1)
                kept = std::ceil(a) - 1;
            else
                all = b < 1;
        } else if (a <= 1) {
            kept = std::max(0.0, std::floor(b));
        }
    } else if (IsKw("ROWNUM", r) && (IsKw("IN", r + 1) || (IsKw("NOT", r + 1) && IsKw("IN", r + 2)))) {
        bool outside = IsKw("NOT", r + 1);
        size_t j = r + 2 + (outside ? 1 : 0);
        if (!IsOp("(", j)) return false;
        std::set<double> values;
        ++j;
        for (;;) {
            double v = 0;
            size_t w = 0;
            if (!constant(j, v, w)) return false;
            values.insert(v);
            j += w;
            if (IsOp(")", j)) break;
            if (!IsOp(",", j)) return false;
            ++j;
        }
        if (!ends_at(j + 1)) return false;
        used = j + 1;
        if (outside != negated) {  // kept up to the first whole number listed
            auto first =
                std::find_if(values.begin(), values.end(), [](double v) { return v >= 1 && v == std::floor(v); });
            if (first == values.end())
                all = true;
            else
                kept = *first - 1;
        } else {
            while (kept < kMany && values.count(kept + 1)) ++kept;
        }
    } else {
        std::string op;
        double n = 0;
        size_t width = 0;
        if (IsKw("ROWNUM", r) && Peek(r + 1).Kind == Tok::Op && kOps.count(Peek(r + 1).Text)) {
            op = Peek(r + 1).Text;
            if (Peek(r + 2).Kind == Tok::Param) {
                if (negated || !ends_at(3)) return false;
                // The rows kept: floor(p) for "<= :p", ceil(p) - 1 for "< :p", never fewer than none (SQLite
                // reads a negative LIMIT as no limit at all), and none for a NULL.
                std::string value = Param(Peek(2).Text), whole = "CAST(" + value + " AS INTEGER)";
                std::string kept;
                if (op == "<=")
                    kept = whole;
                else if (op == "<")
                    kept = "(" + whole + " - (" + whole + " = " + value + "))";
                else if (op == "=")
                    kept = "(CASE WHEN " + value + " = 1 THEN 1 ELSE 0 END)";
                else
                    return false;
                kept = "MAX(COALESCE(" + kept + ", 0), 0)";
                limit = limit.empty() ? kept : "MIN(" + limit + ", " + kept + ")";
                P += 3;
                return true;
            }
            if (!constant(r + 2, n, width) || !ends_at(r + 2 + width)) return false;
            used = r + 2 + width;
        } else {
            size_t w0 = 0;
            if (negated || !constant(0, n, w0) || Peek(w0).Kind != Tok::Op || !kOps.count(Peek(w0).Text) ||
                !IsKw("ROWNUM", w0 + 1) || !ends_at(w0 + 2))
                return false;
            static const std::map<std::string, std::string> kFlip = {
                {"<", ">"}, {"<=", ">="}, {">", "<"}, {">=", "<="}};
            op = Peek(w0).Text;
            if (kFlip.count(op)) op = kFlip.at(op);
            used = w0 + 2;
        }
        if (negated) op = kOpposite.at(op);
        if (op == "<")
            kept = std::ceil(n) - 1;
        else if (op == "<=")
            kept = std::floor(n);
        else if (op == "=")
            kept = n == 1 ? 1 : 0;
        else if (op == ">")
            all = 1 > n;
        else if (op == ">=")
            all = 1 >= n;
        else if (n == std::floor(n) && n >= 1 && n < kMany)  // <>
            kept = n - 1;
        else
            all = true;
    }
    P += used;
    if (all || kept >= kMany) return true;
    if (kept < 0.5) kept = 0;  // a condition that keeps no row keeps none, whatever its constant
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
