/*
 * Gives each failure a fixed Oracle code and message, chosen by name where it is raised. A raise
 * hands one row of the ora namespace to OraError with one string per placeholder; OraError returns
 * an Error and the caller must throw it, since the call alone raises nothing. The rows are
 * separate constants, not an array, so their order carries no meaning and a new one can stand
 * beside its relatives. Several rows may share a code and differ only in wording. The compiler
 * does not match arguments to placeholders, so a changed text and its raises have to change
 * together.
 */
#pragma once
// Every Oracle error the engine raises, one row each: its code and its text, "%s" where a raise fills in a
// name, a value or a detail. A raise names its row: `throw OraError(ora::kTableOrViewDoesNotExist)`.
#include <initializer_list>
#include <string>

#include "platform/dbengine/engine.h"

namespace dbengine {

// A plain aggregate, so a row can be written as {code, text} and built at compile time. Rows are
// also passed by reference as parameters: StoreSecret takes the row to raise when a key is taken,
// which lets users and roles share its code.
struct OraErrorRow {
    // Kept as a positive number without the ORA- prefix. It does not identify a row, because one
    // code can have several texts; code 1 has four below.
    int Code;
    // Points at a string literal, which lives as long as the program, so copying a row copies only
    // the pointer. The arguments that fill it are strings, so a raise has to turn a number into
    // text first.
    const char* Text;
};

// The row's error with its "%s" filled in order.
Error OraError(const OraErrorRow& row, std::initializer_list<std::string> args = {});

namespace ora {

// The inline keyword gives the whole program one object per row although many sources include this
// header; constexpr means the rows are ready before any code runs, even during static
// initialization.
inline constexpr OraErrorRow kConstraintViolated{1, "constraint violated: %s"};
inline constexpr OraErrorRow kUniqueConstraintViolated{1, "unique constraint (%s) violated"};
// The first argument goes left of the dot and the second right of it: {"APP", "UK1"} gives "unique
// constraint (APP.UK1) violated".
inline constexpr OraErrorRow kUniqueConstraintOfTableViolated{1, "unique constraint (%s.%s) violated"};
inline constexpr OraErrorRow kUniqueConstraintViolatedUnnamed{1, "unique constraint violated"};
// The 50 is part of the text and not an argument, so a change of the recursion limit has to be
// made here as well.
inline constexpr OraErrorRow kMaximumRecursiveSqlLevels{36, "maximum number of recursive SQL levels (50) exceeded"};
// In Oracle this is the answer to a NOWAIT request that finds the row or table locked, while a
// WAIT with a number of seconds that runs out gets 30006 below. Keeping the two codes apart lets a
// caller tell which request failed.
inline constexpr OraErrorRow kResourceBusy{54, "resource busy and acquire with NOWAIT specified or timeout expired"};
inline constexpr OraErrorRow kDeadlockDetected{60, "deadlock detected while waiting for resource"};
inline constexpr OraErrorRow kInvalidWaitInterval{30005, "missing or invalid WAIT interval"};
inline constexpr OraErrorRow kResourceBusyWaitExpired{30006, "resource busy; acquire with WAIT timeout expired"};
inline constexpr OraErrorRow kInternalError{600, "internal error: %s"};
inline constexpr OraErrorRow kCatalogNotWritten{600, "internal error: catalog not written"};
// Raised by NewSalt when RAND_bytes does not return 1, so that no hash is stored with a
// predictable salt. Database::Connect can meet it too, since its first call makes a salt for
// unknown users; a throw there leaves that static unset, and the next Connect tries again.
inline constexpr OraErrorRow kNoRandomSource{600, "internal error: no random source for password salt"};
inline constexpr OraErrorRow kDamagedSequence{600, "internal error: the catalog entry of sequence %s is damaged"};
inline constexpr OraErrorRow kInvalidSQLStatement{900, "invalid SQL statement"};
inline constexpr OraErrorRow kInvalidSQLStatementSyntax{900, "invalid SQL statement (%s)"};
inline constexpr OraErrorRow kInvalidSQLStatementNear{900, "invalid SQL statement near %s"};
inline constexpr OraErrorRow kInvalidCREATECommand{901, "invalid CREATE command"};
inline constexpr OraErrorRow kInvalidTableName{903, "invalid table name"};
inline constexpr OraErrorRow kInvalidTableNameNear{903, "invalid table name near %s"};
// This text adds no quotation marks, so the raise supplies the name exactly as it is to appear;
// kInvalidIdentifierName below adds the marks itself and takes the bare name.
inline constexpr OraErrorRow kInvalidIdentifierQuoted{904, "%s: invalid identifier"};
inline constexpr OraErrorRow kInvalidTriggerColumn{904, "\"%s\".\"%s\": invalid identifier"};
inline constexpr OraErrorRow kInvalidIdentifierName{904, "\"%s\": invalid identifier"};
inline constexpr OraErrorRow kInvalidIdentifierNear{904, "invalid identifier near %s"};
// The missing keyword comes first and the place second: {"BY", "X"} gives "missing keyword BY near
// X".
inline constexpr OraErrorRow kMissingKeywordNear{905, "missing keyword %s near %s"};
inline constexpr OraErrorRow kIntoOnlyInBlocks{905, "missing keyword: INTO is only allowed in a PL/SQL block"};
inline constexpr OraErrorRow kMissingLeftParenthesis{906, "missing left parenthesis"};
inline constexpr OraErrorRow kMissingRightParenthesis{907, "missing right parenthesis"};
inline constexpr OraErrorRow kMissingRightParenthesisNear{907, "missing right parenthesis near %s"};
inline constexpr OraErrorRow kInvalidNumberOfArguments{909, "invalid number of arguments"};
inline constexpr OraErrorRow kSpecifiedLengthTooLong{910, "specified length too long for its datatype"};
inline constexpr OraErrorRow kInvalidCharacter{911, "invalid character"};
inline constexpr OraErrorRow kTooManyValues{913, "too many values"};
inline constexpr OraErrorRow kColumnAmbiguouslyDefined{918, "column ambiguously defined"};
inline constexpr OraErrorRow kFromKeywordNotFound{923, "FROM keyword not found where expected"};
inline constexpr OraErrorRow kMissingEqualSign{927, "missing equal sign"};
inline constexpr OraErrorRow kMissingSELECTKeyword{928, "missing SELECT keyword"};
// The general form of the two rows after it: filled with "expected DATE got NUMBER" it gives the
// same message as kExpectedDateGotNumber.
inline constexpr OraErrorRow kInconsistentDatatypes{932, "inconsistent datatypes: %s"};
inline constexpr OraErrorRow kExpectedDateGotNumber{932, "inconsistent datatypes: expected DATE got NUMBER"};
inline constexpr OraErrorRow kExpectedNumberGotDate{932, "inconsistent datatypes: expected NUMBER got DATE"};
inline constexpr OraErrorRow kSQLCommandNotProperlyEnded{933, "SQL command not properly ended"};
inline constexpr OraErrorRow kSQLCommandNotProperlyEndedNear{933, "SQL command not properly ended near %s"};
inline constexpr OraErrorRow kMissingExpression{936, "missing expression"};
inline constexpr OraErrorRow kMissingExpressionNear{936, "missing expression near %s"};
// The quotation marks around the star are in the text here, while kMissingExpressionNear has none
// and shows its argument as given.
inline constexpr OraErrorRow kMissingExpressionNearStar{936, "missing expression near \"*\""};
inline constexpr OraErrorRow kMissingExpressionNearSELECT{936, "missing expression near \"SELECT\""};
inline constexpr OraErrorRow kMissingExpressionExpectedNear{936, "missing expression: expected %s near %s"};
inline constexpr OraErrorRow kNotASingleGroupGroupFunction{937, "not a single-group group function"};
inline constexpr OraErrorRow kNotEnoughArgumentsForFunction{938, "not enough arguments for function"};
inline constexpr OraErrorRow kTableOrViewDoesNotExist{942, "table or view does not exist"};
inline constexpr OraErrorRow kNotEnoughValues{947, "not enough values"};
inline constexpr OraErrorRow kNameAlreadyUsed{955, "name is already used by an existing object"};
// The first argument is the server or place that is not empty, the second what was found there.
inline constexpr OraErrorRow kServerHoldsDatabase{955, "%s already holds %s: a database is made on an empty one"};
inline constexpr OraErrorRow kTablespaceDoesNotExist{
    959, "tablespace '%s' does not exist (a tablespace is named with letters, digits and _ and not as a schema)"};
inline constexpr OraErrorRow kNotAGROUPBYExpression{979, "not a GROUP BY expression"};
inline constexpr OraErrorRow kMissingOrInvalidPassword{988, "missing or invalid password(s)"};
inline constexpr OraErrorRow kVariableNotInSelectList{1007, "variable not in select list"};
inline constexpr OraErrorRow kNotAllVariablesBound{1008, "not all variables bound"};
// Database::Connect raises this one row both for an unknown user and for a wrong password, and it
// has no placeholder for the name, so the message does not tell which of the two was wrong. Giving
// the cases separate texts would reveal which users exist.
inline constexpr OraErrorRow kInvalidLogon{1017, "invalid username/password; logon denied"};
inline constexpr OraErrorRow kInsufficientPrivileges{1031, "insufficient privileges"};
inline constexpr OraErrorRow kOracleNotAvailable{1034, "ORACLE not available"};
// Three arguments whose order matters: the database, the schema its main file holds, and the
// schema that was expected there. Swapping the last two still reads well but says the opposite.
inline constexpr OraErrorRow kOracleNotAvailableOtherMainSchema{
    1034, "ORACLE not available: %s keeps %s in its main file, not %s"};
inline constexpr OraErrorRow kOracleNotAvailableNoConfiguration{
    1034, "ORACLE not available: %s keeps no configuration of its schemas; open it with one"};
inline constexpr OraErrorRow kOracleNotAvailableBadConfiguration{1034, "ORACLE not available: %s: %s"};
inline constexpr OraErrorRow kOracleNotAvailableCannotAttach{1034, "ORACLE not available: cannot attach %s"};
inline constexpr OraErrorRow kOracleNotAvailableCannotAttachFiles{
    1034, "ORACLE not available: cannot attach the schema files"};
inline constexpr OraErrorRow kOracleNotAvailableCannotCreate{1034, "ORACLE not available: cannot create %s"};
inline constexpr OraErrorRow kOracleNotAvailableCannotCreateTemporaryFolder{
    1034, "ORACLE not available: cannot create a temporary folder in %s"};
// Whatever fills the placeholder is shown in the message, so it must not be the connection string
// itself, which holds the password.
inline constexpr OraErrorRow kOracleNotAvailablePasswordGiven{
    1034, "ORACLE not available: %s: the connection string holds a password; give it in libpq's password file"};
inline constexpr OraErrorRow kOracleNotAvailableCannotOpen{1034, "ORACLE not available: cannot open %s"};
inline constexpr OraErrorRow kOracleNotAvailableCannotOpenSchema{1034, "ORACLE not available: cannot open schema %s"};
// The file name _catalog.db is written into the text, so renaming that file means changing this
// row too.
inline constexpr OraErrorRow kOracleNotAvailableNoDatabase{
    1034, "ORACLE not available: no database in %s (its _catalog.db is missing)"};
inline constexpr OraErrorRow kIllegalVariableNameNumber{1036, "illegal variable name/number"};
// The text is only a placeholder, so the raise supplies the whole message and this row adds just
// the code; the next row works the same way.
inline constexpr OraErrorRow kFileNeedsMediaRecovery{1113, "%s"};
inline constexpr OraErrorRow kCannotIdentifyDataFile{1157, "%s"};
// No quotes or brackets are added around the column, so an Oracle-style ("APP"."T"."C") has to
// come complete from the raise.
inline constexpr OraErrorRow kCannotInsertNULLInto{1400, "cannot insert NULL into %s"};
inline constexpr OraErrorRow kNoDataFound{1403, "no data found"};
inline constexpr OraErrorRow kCannotUpdateToNULL{1407, "cannot update %s to NULL"};
inline constexpr OraErrorRow kTwoTablesCannotBeOuterJoined{1416, "two tables cannot be outer-joined to each other"};
inline constexpr OraErrorRow kSpecifiedIndexDoesNotExist{1418, "specified index does not exist"};
// In Oracle this code belongs to a SELECT INTO that finds a second row, and 1403 above to one that
// finds none; a subquery used as a value that returns two rows gets 1427 instead.
inline constexpr OraErrorRow kExactFetchReturnsMoreRows{1422, "exact fetch returns more than requested number of rows"};
inline constexpr OraErrorRow kSingleRowSubqueryReturnsMoreRows{1427, "single-row subquery returns more than one row"};
inline constexpr OraErrorRow kNumericOverflow{1426, "numeric overflow"};
inline constexpr OraErrorRow kArgumentIsOutOfRange{1428, "argument '%s' is out of range"};
inline constexpr OraErrorRow kConnectByLoop{1436, "CONNECT BY loop in user data"};
// Under Oracle's rules the precision counts all digits and the scale takes its share: NUMBER(5,2)
// leaves three digits before the point, so 999.99 fits and 1000 does not.
inline constexpr OraErrorRow kValueLargerThanPrecision{1438,
                                                       "value larger than specified precision allowed for this column"};
inline constexpr OraErrorRow kOneOuterJoinedTablePerPredicate{1468,
                                                              "a predicate may reference only one outer-joined table"};
inline constexpr OraErrorRow kDivisorIsEqualToZero{1476, "divisor is equal to zero"};
inline constexpr OraErrorRow kInvalidNumberFormatModel{1481, "invalid number format model"};
inline constexpr OraErrorRow kStringConcatenationTooLong{1489, "result of string concatenation is too long"};
inline constexpr OraErrorRow kOuterJoinOnCorrelationColumn{1705,
                                                           "an outer join cannot be specified on a correlation column"};
inline constexpr OraErrorRow kOuterJoinInOrOrIn{1719, "outer join operator (+) not allowed in operand of OR or IN"};
inline constexpr OraErrorRow kZeroLengthColumn{1723, "zero-length columns are not allowed"};
inline constexpr OraErrorRow kFloatPrecisionOutOfRange{1724, "floating point precision is out of range (1 to 126)"};
inline constexpr OraErrorRow kNumericPrecisionOutOfRange{1727, "numeric precision specifier is out of range (1 to 38)"};
// A negative scale is valid and rounds to the left of the decimal point: in Oracle NUMBER(5,-2)
// stores 12345 as 12300. The bounds are fixed text, so they have to agree with the check that
// raises this row.
inline constexpr OraErrorRow kNumericScaleOutOfRange{1728, "numeric scale specifier is out of range (-84 to 127)"};
inline constexpr OraErrorRow kInvalidNumber{1722, "invalid number"};
inline constexpr OraErrorRow kInvalidLockMode{1737, "valid modes: [ROW] SHARE, [[SHARE] ROW] EXCLUSIVE, SHARE UPDATE"};
inline constexpr OraErrorRow kMissingDoubleQuote{1740, "missing double quote in identifier"};
inline constexpr OraErrorRow kIllegalZeroLengthIdentifier{1741, "illegal zero-length identifier"};
inline constexpr OraErrorRow kQuotedStringNotTerminated{1756, "quoted string not properly terminated"};
inline constexpr OraErrorRow kOrderByItemMustBeTheNumber{
    1785, "ORDER BY item must be the number of a SELECT-list expression"};
inline constexpr OraErrorRow kConnectByRequired{1788, "CONNECT BY clause required in this query block"};
inline constexpr OraErrorRow kIncorrectNumberOfResultColumns{1789,
                                                             "query block has incorrect number of result columns"};
inline constexpr OraErrorRow kDateFormatNotRecognized{1821, "date format not recognized"};
// The input is longer than its format: in Oracle '2024-01-15' read with YYYY-MM leaves "-15" over
// and gives this error.
inline constexpr OraErrorRow kDateFormatPictureEnds{1830,
                                                    "date format picture ends before converting entire input string"};
// For a day that some months have but this one lacks, such as 31 April; a day that no month has,
// such as 32, is 1847 below.
inline constexpr OraErrorRow kDateNotValidForMonthSpecified{1839, "date not valid for month specified"};
// Year 0 is refused although it lies between the bounds, because the count goes from -1 straight
// to +1.
inline constexpr OraErrorRow kFullYearOutOfRange{1841, "(full) year must be between -4713 and +9999, and not be 0"};
inline constexpr OraErrorRow kNotAValidMonth{1843, "not a valid month"};
inline constexpr OraErrorRow kNotAValidDayOfTheWeek{1846, "not a valid day of the week"};
inline constexpr OraErrorRow kDayOfMonthOutOfRange{1847, "day of month must be between 1 and last day of month"};
// On the 12-hour clock midnight is 12, so 0 and 13 are both errors; on the 24-hour clock of the
// next row 0 is valid and 24 is not.
inline constexpr OraErrorRow kHour12OutOfRange{1849, "hour must be between 1 and 12"};
inline constexpr OraErrorRow kHour24OutOfRange{1850, "hour must be between 0 and 23"};
inline constexpr OraErrorRow kMinutesOutOfRange{1851, "minutes must be between 0 and 59"};
inline constexpr OraErrorRow kSecondsOutOfRange{1852, "seconds must be between 0 and 59"};
inline constexpr OraErrorRow kNonNumericCharacter{1858,
                                                  "a non-numeric character was found where a numeric was expected"};
inline constexpr OraErrorRow kLiteralDoesNotMatchFormatString{1861, "literal does not match format string"};
inline constexpr OraErrorRow kTooManyPrecisionSpecifiers{1898, "too many precision specifiers"};
inline constexpr OraErrorRow kUserDoesNotExist{1918, "user '%s' does not exist"};
// Session::SetRole raises this first, with the name in upper case, when the role has no row; only
// then does it check the grant and after that the password.
inline constexpr OraErrorRow kRoleDoesNotExist{1919, "role '%s' does not exist"};
// Database::CreateUser passes this row to StoreSecret, which raises it with the upper-case name
// when the users table already has that key, before anything is inserted.
inline constexpr OraErrorRow kUserNameConflicts{1920, "user name '%s' conflicts with another user or role name"};
inline constexpr OraErrorRow kRoleNameConflicts{1921, "role name '%s' conflicts with another user or role name"};
// Raised by Session::SetRole when the role exists but the user has no grant for it. An owner
// session skips that check and does not get this error there.
inline constexpr OraErrorRow kRoleNotGranted{1924, "role '%s' not granted or does not exist"};
// Session::SetRole raises this only when the role has a stored hash and the password does not
// match it; a role with an empty hash is enabled without looking at the password.
inline constexpr OraErrorRow kInvalidRolePassword{1979, "missing or invalid password for role '%s'"};
inline constexpr OraErrorRow kIntegerValueRequired{2017, "integer value required"};
inline constexpr OraErrorRow kTablespaceNameExpected{2216, "tablespace name expected"};
inline constexpr OraErrorRow kSequenceDoesNotExist{2289, "sequence does not exist"};
inline constexpr OraErrorRow kCheckConstraintViolated{2290, "check constraint (%s) violated"};
// In Oracle this one comes from the child's side, when a row names a parent that does not exist;
// 2292 below comes from the parent's side, when a parent is removed or its key changed while
// children still refer to it.
inline constexpr OraErrorRow kParentKeyNotFound{2291, "integrity constraint (%s) violated - parent key not found"};
inline constexpr OraErrorRow kChildRecordFound{2292, "integrity constraint (%s) violated - child record found"};
inline constexpr OraErrorRow kTransactionRolledBack{2091, "transaction rolled back"};
inline constexpr OraErrorRow kTransactionRolledBackBecause{2091, "transaction rolled back (%s)"};
inline constexpr OraErrorRow kUnimplementedFeature{3001,
                                                   "unimplemented feature: %s is not understood by this database"};
inline constexpr OraErrorRow kUnimplementedDrop{3001,
                                                "unimplemented feature: DROP %s is not understood by this database"};
// The limit comes first and the file that would exceed it second, while kFolderHoldsTooManyFiles
// below takes the folder first and the limit second.
inline constexpr OraErrorRow kTooManyFiles{
    3001,
    "unimplemented feature: a database holds at most %s schema and tablespace files; %s would be one more (place the "
    "tables of small schemas in a shared TABLESPACE)"};
// The limit is an argument here, so the message follows the value the raise passes;
// kNestedTooDeeply is the wording for a raise that has no number to give.
inline constexpr OraErrorRow kNestedDeeperThan{
    3001, "unimplemented feature: expressions or queries nested deeper than %s levels"};
inline constexpr OraErrorRow kNestedTooDeeply{3001, "unimplemented feature: expressions or queries nested this deeply"};
inline constexpr OraErrorRow kFolderHoldsTooManyFiles{
    3001, "unimplemented feature: the database in %s holds more than %s schema and tablespace files"};
inline constexpr OraErrorRow kNotConnectedToORACLE{3114, "not connected to ORACLE"};
inline constexpr OraErrorRow kIncrementMustBeNonZero{4002, "INCREMENT must be a non-zero integer"};
// Takes the parameter's name and then the digit limit: {"MAXVALUE", "28"} gives "sequence
// parameter MAXVALUE exceeds maximum size allowed (28 digits)".
inline constexpr OraErrorRow kSequenceParameterTooLong{
    4003, "sequence parameter %s exceeds maximum size allowed (%s digits)"};
inline constexpr OraErrorRow kMinvalueMustBeLessThanMaxvalue{4004, "MINVALUE must be less than MAXVALUE"};
inline constexpr OraErrorRow kStartWithBelowMinvalue{4006, "START WITH cannot be less than MINVALUE"};
inline constexpr OraErrorRow kStartWithAboveMaxvalue{4008, "START WITH cannot be more than MAXVALUE"};
// A cache of 1 is refused as well; the smallest accepted by this wording is 2.
inline constexpr OraErrorRow kCacheMustBeMoreThanOne{4010, "the number of values to CACHE must be greater than 1"};
inline constexpr OraErrorRow kCannotChangeNewValues{4084, "cannot change NEW values for this trigger type"};
inline constexpr OraErrorRow kOutOfProcessMemory{4030, "out of process memory"};
inline constexpr OraErrorRow kErrorInTrigger{4088, "error during execution of trigger '%s'"};
inline constexpr OraErrorRow kFeatureNotEnabled{439, "feature not enabled: %s"};
inline constexpr OraErrorRow kServerObjectMissing{4067, "not executed, %s does not exist on the %s"};
inline constexpr OraErrorRow kCannotCOMMITInATrigger{4092, "cannot COMMIT in a trigger"};
inline constexpr OraErrorRow kCannotROLLBACKInATrigger{4092, "cannot ROLLBACK in a trigger"};
inline constexpr OraErrorRow kUnhandledUserDefinedException{6510, "PL/SQL: unhandled user-defined exception"};
// As in Oracle, the PL/SQL compiler's own PLS number is part of the text and 6550 is the code
// around it, so rows sharing 6550 are told apart only by their text.
inline constexpr OraErrorRow kPlsEncountered{6550, "PLS-00103: Encountered the symbol \"%s\""};
inline constexpr OraErrorRow kPlsEncounteredExpecting{6550,
                                                      "PLS-00103: Encountered the symbol \"%s\" when expecting %s"};
inline constexpr OraErrorRow kPlsNotUnderstood{6550, "PLS-00103: %s is not understood by this database"};
inline constexpr OraErrorRow kPlsDeclarationsNotUnderstood{
    6550, "PLS-00103: %s declarations are not understood by this database"};
inline constexpr OraErrorRow kPlsProgramTooLarge{
    6550, "PLS-00123: program too large (blocks and statements nested deeper than %s levels)"};
inline constexpr OraErrorRow kServerScriptFailed{6550, "%s did not install on the server: %s"};
inline constexpr OraErrorRow kPlsIdentifierMustBeDeclared{6550, "PLS-00201: identifier '%s' must be declared"};
inline constexpr OraErrorRow kPlsWrongArgumentsInCall{6550,
                                                      "PLS-00306: wrong number or types of arguments in call to '%s'"};
inline constexpr OraErrorRow kPlsWrongArgumentsToRaiseApplicationError{
    6550, "PLS-00306: wrong number or types of arguments in call to 'RAISE_APPLICATION_ERROR'"};
inline constexpr OraErrorRow kPlsNotAnAssignmentTarget{6550,
                                                       "PLS-00363: expression cannot be used as an assignment target"};
inline constexpr OraErrorRow kPlsWrongNumberOfIntoValues{
    6550, "PLS-00394: wrong number of values in the INTO list of a FETCH statement"};
inline constexpr OraErrorRow kPlsqlCompilationError{6550, "line %s, column %s: %s"};
inline constexpr OraErrorRow kPlsIntoClauseExpected{6550,
                                                    "PLS-00428: an INTO clause is expected in this SELECT statement"};
inline constexpr OraErrorRow kPlsRaiseOutsideHandler{
    6550, "PLS-00367: a RAISE statement with no exception name must be inside an exception handler"};
// The counterpart of kPlsWrongArgumentsInCall for a call made from a SQL statement. Oracle uses
// code 6553 there and writes PLS-306 without leading zeros, so the different spelling is not to be
// evened out.
inline constexpr OraErrorRow kPlsWrongArgumentsInSqlCall{6553,
                                                         "PLS-306: wrong number or types of arguments in call to '%s'"};
// Pass only the sequence's name, since ".CURRVAL" is in the text. In Oracle CURRVAL has a value
// only after the same session has called NEXTVAL.
inline constexpr OraErrorRow kCurrvalNotYetDefined{8002, "sequence %s.CURRVAL is not yet defined in this session"};
inline constexpr OraErrorRow kNextvalExceedsLimit{8004, "sequence %s.NEXTVAL exceeds %s and cannot be instantiated"};
// Only the column and its maximum are reported; the length of the refused value has no
// placeholder.
inline constexpr OraErrorRow kValueTooLargeForColumn{12899, "value too large for column %s (maximum: %s)"};
// Oracle accepts -20999 to -20000 from raise_application_error; a call with -19999 would put that
// number in the text and carry code 21000 instead of its own.
inline constexpr OraErrorRow kRaiseApplicationErrorNumberOutOfRange{
    21000, "error number argument to raise_application_error of %s is out of range"};
inline constexpr OraErrorRow kTransactionMustRollBack{25402, "transaction must roll back"};
// Database::Connect raises this only after the password has matched and the failure count is
// cleared, so a wrong password for an inactive user gets 1017 and does not reveal that the account
// is locked.
inline constexpr OraErrorRow kTheAccountIsLocked{28000, "the account is locked"};
// The argument is the deepest level allowed, as text. This is about depth alone; a row that leads
// back to itself is the loop error 1436.
inline constexpr OraErrorRow kConnectByTooDeep{30009,
                                               "Not enough memory for CONNECT BY operation (deeper than %s levels)"};

}  // namespace ora
}  // namespace dbengine
