#pragma once
// What hosts a chart: a running program, or a form designer that loads the window with
// its stored properties and stores it again. The host tells the chart whether it is
// designed, being loaded or being destroyed, where the program and the current folder
// are, and it stores the chart (WriteState). A chart without a host is in run mode and
// counts as loading until its Loaded has run.
#include <functional>
#include <string>

class TKurvex;

class TKVX_Host {
public:
    virtual ~TKVX_Host() = default;

    bool Designing() const { return designing_; }
    void SetDesigning(bool v) { designing_ = v; }
    bool Loading() const { return loading_; }
    bool Destroying() const { return destroying_; }
    void SetDestroying(bool v) { destroying_ = v; }

    // The folder of the program file, with its final separator.
    virtual std::string ProgramDirectory() const;
    // The current folder of the process (the designer's project folder), without one.
    virtual std::string CurrentDirectory() const;
    // The name of the window that holds the chart (its owner).
    virtual std::string OwnerName(const TKurvex& chart) const;

    // Takes the chart in: applyStored sets the stored properties while Loading is set,
    // then the chart's Loaded runs.
    void Load(TKurvex& chart, const std::function<void()>& applyStored);
    // Stores the chart as a designer does when the window is saved.
    void Store(TKurvex& chart);

private:
    bool designing_ = false;
    bool loading_ = false;
    bool destroying_ = false;
};
