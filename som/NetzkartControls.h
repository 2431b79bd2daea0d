#pragma once
// Both map windows' stored descriptions name the controls they share alike; this
// gathers them from either window's generated form.
#include "som/NetzkartFormBase.h"

template <class Form>
TNetzkartControls NetzkartControlsOf(const Form& ui)
{
    return {
        .EndBut = ui.EndBut,
        .NetzBreiteScroll = ui.NetzBreiteScroll,
        .NeuronenBreiteScroll = ui.NeuronenBreiteScroll,
        .InitialisierungsBreiteScroll = ui.InitialisierungsBreiteScroll,
        .SensitivitaetsScroll = ui.SensitivitaetsScroll,
        .LernIterationBut = ui.LernIterationBut,
        .NumberEdit = ui.NumberEdit,
        .StepEdit = ui.StepEdit,
        .ProgressBar = ui.ProgressBar,
        .ArrayOutBut = ui.ArrayOutBut,
        .CounterEdit = ui.CounterEdit,
        .IndexEdit = ui.IndexEdit,
        .ArrayIndexOutBut = ui.ArrayIndexOutBut,
        .SelectOut = ui.SelectOut,
        .NetzVertikalScroll = ui.NetzVertikalScroll,
        .NetzHorizontalScroll = ui.NetzHorizontalScroll,
        .ARGrid = ui.ARGrid,
    };
}
