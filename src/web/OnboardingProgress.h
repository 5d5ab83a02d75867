#pragma once

// The four facts that make a new installation ready to send photos.
struct OnboardingProgress {
    bool agreementAccepted = false; // the agreement version accepted here is the one built in
    bool pluginInstalled = false;   // a readable plug-in lies in Lightroom's modules folder
    bool foldersReady = false;      // the inbox, tether and output folders exist
    bool codeOK = false;            // the web confirmed the studio key and a studio record is held

    bool complete() const { return agreementAccepted && pluginInstalled && foldersReady && codeOK; }

    bool operator==(const OnboardingProgress&) const = default;
};
