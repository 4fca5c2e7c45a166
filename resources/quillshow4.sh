#!/bin/sh
# Plays this folder's presentation: the presenter reads "quillshow4.asf" from the working folder and
# shows the pictures lying in and below its own folder. Needs the Qt 6 runtime (Debian: libqt6widgets6).
cd "$(dirname "$0")" || exit 1
exec ./quillshow4 "$@"
