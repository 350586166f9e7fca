// What every exported function does around its work: take the model lock,
// count the call against the fault plan, and trace it as it returns.
#ifndef QZ573SIM_API_CALL_H
#define QZ573SIM_API_CALL_H

#include <initializer_list>
#include <mutex>
#include <string>

#include "sim/simulator.h"
#include "sim/text_util.h"
#include "sim/trace.h"

namespace qz573sim {

class ApiCall {
public:
    explicit ApiCall(const char* name)
        : sim_(Simulator::Get()),
          lock_(sim_.Mutex()),
          name_(name),
          faulted_(sim_.Board().faults.NextCallFails(name)) {}

    // A faulted call fails before it does anything.
    bool Faulted() const { return faulted_; }
    Simulator& Sim() { return sim_; }
    // The open chip of that number; null for a faulted call.
    Chip* Opened(uint32_t device) { return faulted_ ? nullptr : sim_.Opened(device); }

    // Writes the trace line; the lock is still held, so lines appear in the
    // order the calls took effect.
    void Finish(std::initializer_list<std::string> args, unsigned long result) {
        sim_.Trace().Call(CallLine(name_, args, result), sim_.OnInterruptThread());
    }

private:
    Simulator& sim_;
    std::lock_guard<std::mutex> lock_;
    const char* name_;
    bool faulted_;
};

}  // namespace qz573sim

#endif
