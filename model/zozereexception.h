// The family of errors a user may see. Messages are translated when created.
#pragma once

#include <exception>
#include <string>

#include "translation.h"

namespace zozere {

class ZozereException : public std::exception {
public:
    ZozereException();
    explicit ZozereException(std::string message);
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }
    virtual const char* className() const noexcept { return "ZozereException"; }
    // For log lines: class, message and the object's identity.
    std::string debugForm() const;

protected:
    struct Translated {};
    ZozereException(Translated, const char* msgid);

private:
    std::string message_;
};

// Declares `Name : Base` whose default message is the translation of `msgid`.
#define ZOZERE_EXCEPTION(Name, Base, msgid)                                  \
    class Name : public Base {                                               \
    public:                                                                  \
        Name() : Base(Translated{}, msgid) {}                                \
        explicit Name(std::string message) : Base(std::move(message)) {}     \
        const char* className() const noexcept override { return #Name; }    \
                                                                             \
    protected:                                                               \
        Name(Translated t, const char* id) : Base(t, id) {}                  \
    };

ZOZERE_EXCEPTION(AgirlikException, ZozereException, N_("Weight Error"))
ZOZERE_EXCEPTION(NotValidAgirlikException, AgirlikException, N_("Weight is not valid."))
ZOZERE_EXCEPTION(TekTartiException, ZozereException, N_("Weighing Error"))
ZOZERE_EXCEPTION(NotValidTekTartiException, TekTartiException, N_("Weighing is not valid."))
ZOZERE_EXCEPTION(CiftTartiException, ZozereException, N_("Weighing Error"))
ZOZERE_EXCEPTION(PlakaException, ZozereException, N_("License Plate Error"))
ZOZERE_EXCEPTION(NotValidPlakaException, PlakaException, N_("License plate is not valid."))
ZOZERE_EXCEPTION(NameEmptyPlakaException, NotValidPlakaException, N_("License plate is empty."))
ZOZERE_EXCEPTION(KodException, ZozereException, N_("Code Error"))
ZOZERE_EXCEPTION(NotValidKodException, KodException, N_("Code is not valid."))
ZOZERE_EXCEPTION(KodAlanException, ZozereException, N_("Code Field Error"))
ZOZERE_EXCEPTION(NotValidKodAlanException, KodAlanException, N_("Code field is not valid."))
ZOZERE_EXCEPTION(NameTooLongKodAlanException, NotValidKodAlanException, N_("Code field is too long."))
ZOZERE_EXCEPTION(NameEmptyKodAlanException, NotValidKodAlanException, N_("Code field is empty."))
ZOZERE_EXCEPTION(KOperatorException, ZozereException, N_("Operator Error"))
ZOZERE_EXCEPTION(NotValidKOperatorException, KOperatorException, N_("Operator is not valid."))
ZOZERE_EXCEPTION(SabitDaraException, ZozereException, N_("Constant Tare Error"))
ZOZERE_EXCEPTION(NotValidSabitDaraException, SabitDaraException, N_("Constant tare is not valid."))
ZOZERE_EXCEPTION(DatabaseException, ZozereException,
                 N_("An error occurred while querying database. Database may be damaged."))
// The file held by another program past the busy wait: nothing is damaged.
ZOZERE_EXCEPTION(BusyDatabaseException, DatabaseException,
                 N_("The database is being used by another program. Please try again later."))
// A write that found no room left on the disk.
ZOZERE_EXCEPTION(DiskFullDatabaseException, DatabaseException,
                 N_("The disk is full, so the data could not be saved. Please free some disk space and try again."))
ZOZERE_EXCEPTION(CommException, ZozereException, N_("Communication Error"))
ZOZERE_EXCEPTION(InterruptException, CommException, N_("Communication Error"))
ZOZERE_EXCEPTION(IndikatorException, ZozereException, N_("Communication Error"))
ZOZERE_EXCEPTION(StopException, IndikatorException, N_("Communication Error"))
ZOZERE_EXCEPTION(NotSupportedException, IndikatorException,
                 N_("Indicator does not support this function."))
ZOZERE_EXCEPTION(TartiYapmayaElverisliDegilException, IndikatorException,
                 N_("It is not suitable to save weighing."))
ZOZERE_EXCEPTION(PrinterException, ZozereException, N_("Printer Error"))
ZOZERE_EXCEPTION(FisFormatException, ZozereException, N_("Ticket format is not valid."))

// "License plate can be at most %d characters." filled with the plate limit.
class NameTooLongPlakaException : public NotValidPlakaException {
public:
    NameTooLongPlakaException();
    explicit NameTooLongPlakaException(std::string message) : NotValidPlakaException(std::move(message)) {}
    const char* className() const noexcept override { return "NameTooLongPlakaException"; }
};

// "%s value can be at most %d characters." filled with the field's name and the code limit.
class NameTooLongKodException : public NotValidKodException {
public:
    explicit NameTooLongKodException(const std::string& kodAlanAd);
    const char* className() const noexcept override { return "NameTooLongKodException"; }
};

// "Operator name can be at most %d characters." filled with the operator limit.
class NameTooLongKOperatorException : public NotValidKOperatorException {
public:
    NameTooLongKOperatorException();
    explicit NameTooLongKOperatorException(std::string message)
        : NotValidKOperatorException(std::move(message)) {}
    const char* className() const noexcept override { return "NameTooLongKOperatorException"; }
};

// "Could not connect to database." whatever the creator passes.
class ConnectException : public DatabaseException {
public:
    ConnectException();
    explicit ConnectException(const std::string&) : ConnectException() {}
    const char* className() const noexcept override { return "ConnectException"; }
};

// Plain (untranslated) messages of the parallel port.
class PaperOutException : public CommException {
public:
    PaperOutException() : CommException(std::string("Out of paper")) {}
    explicit PaperOutException(std::string m) : CommException(std::move(m)) {}
    const char* className() const noexcept override { return "PaperOutException"; }
};

class SelectedException : public CommException {
public:
    SelectedException() : CommException(std::string("Not selected")) {}
    explicit SelectedException(std::string m) : CommException(std::move(m)) {}
    const char* className() const noexcept override { return "SelectedException"; }
};

}  // namespace zozere
