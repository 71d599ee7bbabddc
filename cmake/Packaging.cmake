# Install rules, the desktop entry and the Debian package.
