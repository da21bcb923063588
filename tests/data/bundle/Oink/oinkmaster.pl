#!/usr/bin/perl
# stand-in for the Oinkmaster script
