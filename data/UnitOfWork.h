#pragma once

class Session;

// One window's unit of work on a session: begun at most once at a time,
// ended once, with commit or rollback. Units nest through the session's
// counter: only the outermost commits or rolls back, so a window opened
// from inside another's unsaved change joins its transaction.
class UnitOfWork
{
public:
    explicit UnitOfWork(Session *session) : m_session(session) { }
    ~UnitOfWork();  // releases a unit still open
    UnitOfWork(const UnitOfWork &) = delete;
    UnitOfWork &operator=(const UnitOfWork &) = delete;

    bool isOpen() const { return m_open; }
    // Throws UsageError when this unit is already open.
    void begin();
    // Each ends an open unit, and does nothing when none is open. A commit
    // that fails has still ended the unit: the transaction is rolled back.
    void commit();
    void rollback();
    // For a window that goes away with its unit open: an inner unit is only
    // counted down (the outer one decides), the outermost is rolled back.
    void release();

private:
    Session *m_session;
    bool m_open = false;
};
