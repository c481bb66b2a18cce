// Oracle's operators (+, -, *, /, ||), SYSDATE, USER, sequences, stored functions, ROWNUM's counter, SUM and AVG. They
// decide from the value at run time: a date is text "YYYY-MM-DD HH:MM:SS", a number is an integer or a real, anything
// else is text.
#include <cmath>

#include "platform/dbengine/sql_functions.h"

namespace dbengine::fn {

ORA_FN(OraAdd) {
    double d;
    if (AsDate(argv[0], d)) return ResultDate(ctx, d + Num(ctx, argv[1]));
    if (AsDate(argv[1], d)) return ResultDate(ctx, d + Num(ctx, argv[0]));
    if (IsInt(argv[0]) && IsInt(argv[1])) {
        int64_t r;
        if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
            return sqlite3_result_int64(ctx, r);
    }
    ResultNumber(ctx, Num(ctx, argv[0]) + Num(ctx, argv[1]));
}
ORA_FN(OraSub) {
    double a, b;
    if (AsDate(argv[0], a)) {
        if (AsDate(argv[1], b)) return ResultNumber(ctx, a - b);
        return ResultDate(ctx, a - Num(ctx, argv[1]));
    }
    if (AsDate(argv[1], b)) throw OraError(ora::kExpectedNumberGotDate);
    if (IsInt(argv[0]) && IsInt(argv[1])) {
        int64_t r;
        if (!__builtin_sub_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
            return sqlite3_result_int64(ctx, r);
    }
    ResultNumber(ctx, Num(ctx, argv[0]) - Num(ctx, argv[1]));
}
ORA_FN(OraMul) {
    if (IsInt(argv[0]) && IsInt(argv[1])) {
        int64_t r;
        if (!__builtin_mul_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
            return sqlite3_result_int64(ctx, r);
    }
    ResultNumber(ctx, Num(ctx, argv[0]) * Num(ctx, argv[1]));
}
ORA_FN(OraDiv) {
    double b = Num(ctx, argv[1]);
    if (b == 0) throw OraError(ora::kDivisorIsEqualToZero);
    // A quotient keeps every binary digit, so 10/3*3 comes back as 10; results are rounded when read.
    double q = Num(ctx, argv[0]) / b;
    if (q == std::trunc(q) && std::fabs(q) < 9e15) return sqlite3_result_int64(ctx, int64_t(q));
    if (!std::isfinite(q)) throw OraError(ora::kNumericOverflow);
    sqlite3_result_double(ctx, q);
}
ORA_FN(OraNeg) {
    if (IsInt(argv[0]) && sqlite3_value_int64(argv[0]) != INT64_MIN)
        return sqlite3_result_int64(ctx, -sqlite3_value_int64(argv[0]));
    ResultNumber(ctx, -Num(ctx, argv[0]));
}
// "||" ignores NULL; the result of nothing but NULLs is NULL. Text longer than Oracle's largest is
// ORA-01489, checked as it grows, so a statement never builds more than that; a CLOB operand makes the
// result a CLOB, which has no such bound.
void Concat(sqlite3_context* ctx, int argc, sqlite3_value** argv, size_t limit) {
    std::string s;
    for (int i = 0; i < argc; ++i) {
        s += ValueText(ctx, argv[i]);
        if (s.size() > limit) throw OraError(ora::kStringConcatenationTooLong);
    }
    ResultText(ctx, s);
}
ORA_FN(OraConcat) {
    Concat(ctx, argc, argv, TextLimit(ctx));
}
ORA_FN(OraConcatLob) {
    Concat(ctx, argc, argv, SIZE_MAX);
}
ORA_FN(OraSysdate) {
    (void)argc;
    (void)argv;
    // SYSDATE is read once per statement and then holds for all of it.
    SessionImpl* s = Sess(ctx);
    if (s->StatementNow == 0) s->StatementNow = s->Now();
    ResultDate(ctx, s->StatementNow);
}
ORA_FN(OraUser) {
    (void)argc;
    (void)argv;
    ResultText(ctx, Sess(ctx)->User);
}
ORA_FN(OraNextval) {
    (void)argc;
    SessionImpl* s = Sess(ctx);
    std::string name = s->Db->Impl().ResolveSequence(Text(argv[0]));
    int64_t v = s->Db->Impl().NextVal(name);
    s->CurrVal[name] = v;
    sqlite3_result_int64(ctx, v);
}
ORA_FN(OraCurrval) {
    (void)argc;
    SessionImpl* s = Sess(ctx);
    std::string name = s->Db->Impl().ResolveSequence(Text(argv[0]));
    auto it = s->CurrVal.find(name);
    if (it == s->CurrVal.end()) throw OraError(ora::kCurrvalNotYetDefined, {name});
    sqlite3_result_int64(ctx, it->second);
}

Value FromSqlite(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return Value::Integer(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return Value::Number(Round15(sqlite3_value_double(v)));
        case SQLITE_NULL:
            return Value();
        case SQLITE_BLOB: {
            const uint8_t* b = static_cast<const uint8_t*>(sqlite3_value_blob(v));
            return Value::Blob(std::vector<uint8_t>(b, b + sqlite3_value_bytes(v)));
        }
        default: {
            double d;
            if (AsDate(v, d)) return Value::Date(d);
            return Value::Text(Text(v));
        }
    }
}

void ResultValue(sqlite3_context* ctx, const Value& v) {
    switch (v.Type()) {
        case ValueType::Null:
            sqlite3_result_null(ctx);
            break;
        case ValueType::Integer:
            sqlite3_result_int64(ctx, v.AsInteger());
            break;
        case ValueType::Number:
            ResultNumber(ctx, v.AsNumber());
            break;
        case ValueType::Date:
            ResultDate(ctx, v.AsDate());
            break;
        case ValueType::Text:
            ResultText(ctx, v.AsText());
            break;
        case ValueType::Blob:
            sqlite3_result_blob(ctx, v.AsBlob().data(), int(v.AsBlob().size()), SQLITE_TRANSIENT);
            break;
    }
}

ORA_FN(OraCall) {
    SessionImpl* s = Sess(ctx);
    if (argc < 1) throw OraError(ora::kInvalidNumberOfArguments);
    std::string name = Text(argv[0]);
    const Routine* r = s->Db->FindRoutine(name);
    if (!r) throw OraError(ora::kInvalidIdentifierName, {name});
    if (!r->IsFunction) throw OraError(ora::kInvalidIdentifierName, {name});
    std::vector<Value> args;
    for (int i = 1; i < argc; ++i) args.push_back(FromSqlite(argv[i]));
    if (!r->Modes.empty() && r->Modes.size() != args.size())
        throw OraError(ora::kPlsWrongArgumentsInSqlCall, {name.substr(name.rfind('.') + 1)});
    ResultValue(ctx, r->Body(*s->Self, args));
}

ORA_FN(OraRownum) {
    (void)argc;
    auto* count = static_cast<int64_t*>(sqlite3_get_auxdata(ctx, 0));
    if (!count) {
        count = new int64_t(0);
        sqlite3_set_auxdata(ctx, 0, count, [](void* p) { delete static_cast<int64_t*>(p); });
        count = static_cast<int64_t*>(sqlite3_get_auxdata(ctx, 0));
        if (!count) return sqlite3_result_int(ctx, 1);
    }
    ++*count;
    sqlite3_result_int(ctx, *count <= sqlite3_value_int64(argv[1]) ? 1 : 0);
}

// ROWNUM where a window function may not stand: the rows counted as the call site sees them, from 1.
ORA_FN(OraRow) {
    (void)argv;
    auto* count = static_cast<int64_t*>(sqlite3_get_auxdata(ctx, 0));
    if (!count) {
        sqlite3_set_auxdata(ctx, 0, new int64_t(0), [](void* p) { delete static_cast<int64_t*>(p); });
        count = static_cast<int64_t*>(sqlite3_get_auxdata(ctx, 0));
        if (!count) return sqlite3_result_int(ctx, 1);
    }
    sqlite3_result_int64(ctx, ++*count);
}

// A hierarchy's step to a child: (looped, the parent's level, NOCYCLE). A child on its parent's path is a
// loop, refused or (NOCYCLE) left out; a hierarchy past the depth bound ends instead of growing on.
ORA_FN(OraConnect) {
    (void)argc;
    if (sqlite3_value_int64(argv[1]) >= kMaxHierarchyDepth)
        throw OraError(ora::kConnectByTooDeep, {std::to_string(kMaxHierarchyDepth)});
    if (sqlite3_value_int64(argv[0]) > 0) {
        if (sqlite3_value_int64(argv[2]) == 0) throw OraError(ora::kConnectByLoop);
        return sqlite3_result_int(ctx, 0);
    }
    sqlite3_result_int(ctx, 1);
}

// SUM and AVG that keep integers whole and round reals to Oracle's decimal result.
struct SumState {
    bool Any = false;
    bool AllInt = true;
    int64_t I = 0;
    double D = 0;
    int64_t Count = 0;
};
void SumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (IsNull(argv[0])) return;
    auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!st) return;
    st->Any = true;
    st->Count++;
    if (st->AllInt && IsInt(argv[0])) {
        int64_t r;
        if (!__builtin_add_overflow(st->I, sqlite3_value_int64(argv[0]), &r)) {
            st->I = r;
            return;
        }
    }
    if (st->AllInt) {
        st->AllInt = false;
        st->D = double(st->I);
    }
    st->D = Round15(st->D + Round15(Num(ctx, argv[0])));
}
void SumFinal(sqlite3_context* ctx) {
    auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (!st || !st->Any) return sqlite3_result_null(ctx);
    if (st->AllInt) return sqlite3_result_int64(ctx, st->I);
    ResultNumber(ctx, double(st->D));
}
void AvgFinal(sqlite3_context* ctx) {
    auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (!st || !st->Any) return sqlite3_result_null(ctx);
    double total = st->AllInt ? double(st->I) : st->D;
    ResultNumber(ctx, double(total / st->Count));
}

// Each function is registered for the argument counts Oracle accepts, so SQLite itself refuses any

}  // namespace dbengine::fn
