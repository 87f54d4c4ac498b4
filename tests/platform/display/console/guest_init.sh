#!/bin/sh
# The first process of the test machine: it mounts what the editor and the
# checks need, then takes commands, one a line, on the serial port and answers
# there. The editor runs on tty1, where the host types through the keyboard.
#   run ARGS...   start "znakopis ARGS" in /work on tty1 as its session leader
#   status        wait for that run to end and print "STATUS n"
#   dump          print the console's cells (/dev/vcsa1) and its font with
#                 the Unicode map (kbd's setfont -O), each as one hex line
#   font NAME     load the console font NAME with its map (kbd's setfont)
#   print TEXT    write TEXT and a line break on tty1
#   file NAME     print the file /work/NAME as one hex line
#   shell         start an interactive shell with job control on tty1, in /work
#   hide-screen   remove /dev/vcsa1, as for a user who may not read it
#   off           end the machine
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mkdir -p /tmp && mount -t tmpfs tmpfs /tmp
mknod /tmp/vcsa1 c 7 129  # the checks' own way to the screen
exec </dev/ttyS0 >/dev/ttyS0 2>&1
stty -echo
export TERM=linux HOME=/work PATH=/bin:/usr/bin
echo "GUEST ready"
editor=""
hex() { od -A n -v -t x1 | tr -d ' \n'; }
while read -r command arguments; do
  case "$command" in
    run)
      # shellcheck disable=SC2086  # the arguments are words for the editor
      (cd /work && exec setsid -c znakopis $arguments </dev/tty1 >/dev/tty1 2>/tmp/stderr) &
      editor=$!
      echo "GUEST started" ;;
    status)
      wait "$editor"
      echo "STATUS $?"
      echo "STDERR $(hex </tmp/stderr)" ;;
    dump)
      echo "VCSA $(hex </tmp/vcsa1)"
      setfont -C /dev/tty1 -O /tmp/font.psf
      echo "FONT $(hex </tmp/font.psf)" ;;
    font)
      setfont -C /dev/tty1 "$arguments"
      echo "GUEST font $?" ;;
    print)
      echo "$arguments" >/dev/tty1
      echo "GUEST printed" ;;
    file)
      echo "FILE $(hex <"/work/$arguments")" ;;
    shell)
      (cd /work && exec setsid -c sh -i </dev/tty1 >/dev/tty1 2>&1) &
      echo "GUEST shell" ;;
    hide-screen)
      rm /dev/vcsa1
      echo "GUEST hidden" ;;
    off)
      reboot -f ;;
    *)
      echo "GUEST unknown $command" ;;
  esac
done
